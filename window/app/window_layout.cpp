// The window's controls, placed as the window design has them.
#include "window/app/icons.h"
#include "window/form/display_panel.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"
#include "window/form/window_design.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lantavue {

namespace {

using namespace design;

constexpr int kIntervalPanelBottomGap = 6;

template <typename Button>
Button* placeButton(QWidget* parent, QRect geometry, const QString& text, const QIcon& icon,
                    const QString& hint) {
  auto* button = new Button(parent);
  button->setGeometry(geometry);
  button->setText(text);
  button->setIcon(icon);
  button->setToolTip(hint);
  // A screen reader names a button by its caption; one that shows only a glyph goes by its hint.
  if (text.isEmpty())
    button->setAccessibleName(hint);
  return button;
}

QFrame* makePanel(QWidget* parent, int shape, int shadow) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(shape | shadow);
  return panel;
}

} // namespace

void TForm1::buildControls() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  setFont(font);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setFixedHeight(kStatusBarHeight);
  const std::array<int, 3> panelWidths = {500, 100, 0};
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = new QLabel(StatusBar1);
    if (panelWidths[i] > 0)
      StatusPanels[i]->setFixedWidth(panelWidths[i]);
    StatusBar1->addWidget(StatusPanels[i], panelWidths[i] > 0 ? 0 : 1);
  }
  StatusPanels[1]->setAlignment(Qt::AlignCenter);
  setStatusBar(StatusBar1);

  Panel1 = new QWidget(this);
  auto* column = new QVBoxLayout(Panel1);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(Panel1);

  Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
  Splitter1->setHandleWidth(8);
  Splitter1->setOpaqueResize(true);
  Splitter1->setChildrenCollapsible(false);
  column->addWidget(Splitter1, 1);

  Panel2 = makePanel(Splitter1, QFrame::StyledPanel, QFrame::Sunken);
  Panel2->setMinimumWidth(1);
  Panel2->setMaximumWidth(kListPaneMaxWidth);
  auto* listLayout = new QVBoxLayout(Panel2);
  listLayout->setContentsMargins(1, 1, 1, 1);
  ListBox1 = new PictureList(Panel2);
  ListBox1->setMinimumWidth(0);
  listLayout->addWidget(ListBox1);

  Panel4 = new DisplayPanel(Splitter1);
  Splitter1->addWidget(Panel2);
  Splitter1->addWidget(Panel4);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({kListPaneWidth, 471});

  Image1 = new PictureArea(Panel4);
  Image1->setAccessibleName(QStringLiteral("Picture"));
  Panel4->setFillChild(Image1);

  Panel6 = makePanel(Panel4, QFrame::Panel, QFrame::Raised);
  Panel6->setGeometry(28, 140, 425, 49);
  Panel6->setAutoFillBackground(true);
  Panel6->hide();
  Label2 = new QLabel(QStringLiteral("Label2"), Panel6);
  Label2->move(24, 8);
  QFont noticeFont(QStringLiteral("Arial"));
  noticeFont.setPixelSize(11);
  Label2->setFont(noticeFont);
  Label2->setStyleSheet(QStringLiteral("color: #800000; background: transparent;"));
  Label2->resize(395, 36);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Panel5 = makePanel(Panel4, QFrame::StyledPanel, QFrame::Raised);
  Panel5->setGeometry(304, 206, 129, 141);
  Panel5->setAutoFillBackground(true);
  Panel5->hide();
  Image2 = new QPushButton(Panel5);
  Image2->setGeometry(1, 1, 127, 15);
  Image2->setIcon(QIcon(titleStripPixmap(QSize(127, 15))));
  Image2->setIconSize(QSize(127, 15));
  Image2->setFlat(true);
  Image2->setFocusPolicy(Qt::NoFocus);
  Image2->setStyleSheet(QStringLiteral("border: none; padding: 0;"));
  // The strip is a picture; what a click on it does is close the panel.
  Image2->setAccessibleName(QStringLiteral("Close"));
  RadioGroup1 = new QGroupBox(Panel5);
  RadioGroup1->setGeometry(12, 20, 109, 57);
  rbAll = new QRadioButton(QStringLiteral("Run All"), Panel5);
  rbAll->setGeometry(20, 32, 61, 17);
  rbPlaylist = new QRadioButton(QStringLiteral("Run Playlist"), Panel5);
  rbPlaylist->setGeometry(20, 52, 77, 17);
  rbPlaylist->setChecked(true);
  Label1 = new QLabel(QStringLiteral("Interval (sec)"), Panel5);
  Label1->move(12, 84);
  spInterval = new QSpinBox(Panel5);
  spInterval->setGeometry(12, 100, 77, 23);
  spInterval->setRange(1, 216000);
  spInterval->setValue(5);
  spInterval->setAccessibleName(Label1->text());
  Panel4->setBottomAnchoredChild(Panel5, kIntervalPanelBottomGap);

  Panel3 = makePanel(Panel1, QFrame::Panel, QFrame::Sunken);
  Panel3->setFixedHeight(kButtonBarHeight);
  column->addWidget(Panel3);
  btnFolder = placeButton<QPushButton>(Panel3, {40, 8, 97, 25}, QStringLiteral("Picture Folder"),
                                       glyph(Glyph::Folder), {});
  btnRewind = placeButton<QToolButton>(Panel3, {208, 8, 27, 25}, {}, glyph(Glyph::Rewind),
                                       QStringLiteral("Rewind to start"));
  btnPrevious =
      placeButton<QPushButton>(Panel3, {236, 8, 75, 25}, QStringLiteral("Previous"), {}, {});
  btnNext = placeButton<QPushButton>(Panel3, {312, 8, 75, 25}, QStringLiteral("Next"), {}, {});
  btnFF = placeButton<QToolButton>(Panel3, {388, 8, 23, 25}, {}, glyph(Glyph::ForwardToEnd),
                                   QStringLiteral("Forward to end"));
  btnRotate = placeButton<QToolButton>(Panel3, {432, 8, 29, 25}, {}, glyph(Glyph::Rotate),
                                       QStringLiteral("Rotate Image"));
  btnRotateRev = placeButton<QToolButton>(Panel3, {432, 8, 29, 25}, {}, glyph(Glyph::RotateReverse),
                                          QStringLiteral("Rotate Image"));
  btnRun = placeButton<QPushButton>(Panel3, {480, 8, 75, 25}, QStringLiteral("Run"),
                                    glyph(Glyph::Run), QStringLiteral("Run/pause"));
  btnInterval = placeButton<QToolButton>(Panel3, {555, 8, 14, 25}, {}, glyph(Glyph::Interval),
                                         QStringLiteral("Set interval between pictures"));
  for (QToolButton* b : {btnRewind, btnFF, btnRotate, btnRotateRev, btnInterval})
    b->setAutoRaise(true);
  setStepButtonsEnabled(false);
  btnRotate->hide();

  // The form's own interval; start-up replaces it with the interval box's value.
  Timer1 = new QTimer(this);
  Timer1->setInterval(4000);
  // A show's pictures should follow at the interval asked for, not within a coarse 5%.
  Timer1->setTimerType(Qt::PreciseTimer);

  setWindowTitle(QStringLiteral("Lantavue"));
  setWindowIcon(applicationIcon());
}

} // namespace lantavue
