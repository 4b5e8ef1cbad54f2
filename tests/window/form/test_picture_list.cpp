// The picture list as the user sees it: the red row of a picture that could not be shown, the
// tooltip of a name the row cuts short, and entries far longer than any file name.
#include "support/window_fixture.h"
#include "window/form/file_name_text.h"
#include "window/form/picture_list.h"

#include <QApplication>
#include <QExposeEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolTip>
#include <QWindow>

#include <functional>

namespace lantavue::test {
namespace {

class PictureListTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<PictureListModel::Entry> entries;
    for (int i = 0; i < 40; ++i)
      entries.push_back({QStringLiteral("picture %1.jpg").arg(i), true});
    list.entries().setEntries(std::move(entries));
    list.resize(160, 120);
    list.show();
    QApplication::processEvents();
  }
  QColor drawnAt(int row) {
    const QImage drawn = list.viewport()->grab().toImage();
    return drawn.pixelColor(list.visualRect(list.entries().index(row)).center());
  }

  PictureList list;
};

TEST_F(PictureListTest, ARedRowLastsUntilTheListDrawsItAgain) {
  struct Case {
    const char* redraw;
    std::function<void(PictureList&)> apply;
  };
  const Case cases[] = {
      {"its check mark changed", [](PictureList& l) { l.setChecked(1, false); }},
      {"Check All", [](PictureList& l) { l.entries().setAllChecked(true); }},
      {"the selection moved onto it", [](PictureList& l) { l.setItemIndex(1); }},
      {"the selection moved off it", [](PictureList& l) { l.setItemIndex(2); }},
      {"the list scrolled", [](PictureList& l) { l.verticalScrollBar()->setValue(1); }},
      {"the list resized", [](PictureList& l) { l.resize(170, 130); }},
      {"the window uncovered",
       [](PictureList& l) {
         QExposeEvent exposed(QRegion(0, 0, 170, 130));
         QCoreApplication::sendEvent(l.window()->windowHandle(), &exposed);
       }},
  };
  for (const Case& c : cases) {
    list.resize(160, 120);
    list.verticalScrollBar()->setValue(0);
    list.setItemIndex(std::string_view(c.redraw) == "the selection moved off it" ? 1 : 0);
    list.markBad(1);
    list.setChecked(5, false); // another row's change leaves the red as it is
    ASSERT_TRUE(list.isMarkedBad(1)) << c.redraw;
    EXPECT_EQ(drawnAt(1), QColor(255, 0, 0)) << c.redraw;
    c.apply(list);
    EXPECT_FALSE(list.isMarkedBad(1)) << c.redraw;
    EXPECT_NE(drawnAt(1), QColor(255, 0, 0)) << c.redraw << ": the check box and name are back";
  }
}

TEST_F(PictureListTest, ANameTheRowCutsShortShowsWholeInATooltip) {
  const QString longName = QStringLiteral("a harbour at dusk seen from the old pier.jpg");
  list.entries().setEntries({{longName, true}, {QStringLiteral("a.jpg"), true}});
  QApplication::processEvents();
  const auto askAt = [this](int row) {
    const QPoint at = list.visualRect(list.entries().index(row)).center();
    QHelpEvent ask(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &ask);
  };
  askAt(1);
  EXPECT_FALSE(QToolTip::isVisible()) << "a name that fits needs no tooltip";
  askAt(0);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), longName);
}

// An entry of any length is kept whole and laid out only as far as a name can reach.
TEST_F(PictureListTest, AnEntryLongerThanAnyNameIsKeptWholeAndDrawnCut) {
  const QString huge(16 * 1024 * 1024, QLatin1Char('n'));
  list.entries().setEntries({{huge, true}, {QStringLiteral("a.jpg"), true}});
  list.markBad(1);
  const QImage drawn = list.viewport()->grab().toImage();
  EXPECT_FALSE(drawn.isNull());
  EXPECT_EQ(list.text(0).size(), huge.size());
  const QString shown = list.entries().index(0).data(Qt::DisplayRole).toString();
  EXPECT_EQ(shown.size(), kShownNameLimit + 1);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_EQ(list.entries().index(0).data(Qt::ToolTipRole).toString(), shown);
}

} // namespace
} // namespace lantavue::test
