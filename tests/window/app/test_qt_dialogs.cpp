#include "window/app/qt_dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace lantavue::test {
namespace {

const QString kPrompt = QStringLiteral("Type a new name...");

// What the input box looked like once it was up, before `answer` closed it.
struct ShownInputBox {
  QString title;
  int width = 0; // outer width, frame included
};

// Opens the real input box, hands it to `answer` once it is up and gives back what it returned.
QString runInputBox(const QString& title, const QString& defaultText,
                    const std::function<void(QInputDialog&)>& answer, ShownInputBox& shown) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << "no input box is up";
    shown = {box->windowTitle(), box->frameGeometry().width()};
    answer(*box);
  });
  QtDialogs dialogs;
  return dialogs.inputBox(nullptr, title, kPrompt, defaultText);
}

TEST(InputBox, IsWideEnoughForItsWholeTitleBesideTheFramesButtons) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  // The window's icon and its minimise, maximise and close buttons.
  const int frameButtons = 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  for (const char* title :
       {"Rename Image", "Rename Image: a title a good deal longer than the prompt below it"}) {
    ShownInputBox shown;
    runInputBox(
        title, "harbour.png", [](QInputDialog& box) { box.reject(); }, shown);
    EXPECT_EQ(shown.title, title);
    EXPECT_GE(shown.width, QFontMetrics(bold).horizontalAdvance(title) + frameButtons) << title;
  }
}

TEST(InputBox, KeepsItsOwnWidthUnderAShortTitle) {
  QInputDialog natural;
  natural.setLabelText(kPrompt);
  natural.setTextValue(QStringLiteral("harbour.png"));
  ShownInputBox shown;
  runInputBox(
      "R", "harbour.png", [](QInputDialog& box) { box.reject(); }, shown);
  natural.show();
  EXPECT_EQ(shown.width, natural.frameGeometry().width());
}

TEST(InputBox, GivesTheEditedTextOnOkAndTheDefaultOnCancel) {
  struct Case {
    bool confirm;
    const char* answer;
  };
  for (const Case& c : {Case{true, "pier.jpg"}, Case{false, "harbour.png"}}) {
    ShownInputBox shown;
    const QString text = runInputBox(
        "Rename Image", "harbour.png",
        [&](QInputDialog& box) {
          box.setTextValue(QStringLiteral("pier.jpg"));
          c.confirm ? box.accept() : box.reject();
        },
        shown);
    EXPECT_EQ(text, c.answer) << (c.confirm ? "OK" : "Cancel");
  }
}

} // namespace
} // namespace lantavue::test
