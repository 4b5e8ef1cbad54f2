#include "support/window_fixture.h"

#include <QFile>
#include <QMenu>
#include <QUrl>

namespace lantavue::test {
namespace {

class HelpCommandsTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    form->setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
  }
  bool helpOffered() {
    emit form->Help1->aboutToShow();
    return form->Help2->isEnabled();
  }
  QString helpFile() const { return home.file("lantavue.chm"); }

  std::vector<QUrl> opened;
};

TEST_F(HelpCommandsTest, HelpIsOfferedExactlyWhileTheFileExists) {
  EXPECT_FALSE(helpOffered());
  home.write("lantavue.chm", "ITSF");
  EXPECT_TRUE(helpOffered());
  QFile::remove(helpFile());
  EXPECT_FALSE(helpOffered());
  home.mkdir("lantavue.chm");
  EXPECT_FALSE(helpOffered()) << "a folder of that name is no help file";
  EXPECT_TRUE(form->About1->isEnabled());
}

TEST_F(HelpCommandsTest, HelpHandsTheFileToTheDesktop) {
  home.write("lantavue.chm", "ITSF");
  ASSERT_TRUE(helpOffered());
  form->Help2->trigger();
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(helpFile())});
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(HelpCommandsTest, AHelpFileGoneSinceTheMenuOpenedIsNotHandedOver) {
  home.write("lantavue.chm", "ITSF");
  ASSERT_TRUE(helpOffered());
  QFile::remove(helpFile());
  form->Help2->trigger();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(HelpCommandsTest, AboutNamesTheProgramInFullScreenAndDuringAShow) {
  form->About1->trigger();
  ASSERT_EQ(dialogs->screenCentredMessages.size(), 1);
  const QString about = dialogs->screenCentredMessages[0];
  EXPECT_TRUE(about.startsWith("Lantavue - image viewer ")) << about.toStdString();
  EXPECT_GT(about.size(), QString("Lantavue - image viewer ").size() + 10)
      << "a closing notice follows";
  EXPECT_FALSE(about.contains(QLatin1Char('\n'))) << "one line";
  EXPECT_TRUE(dialogs->messages.isEmpty()) << "centred on the screen, not on the window";

  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  dialogs->folders.push_back(pictures.path());
  form->btnFolderClick();
  form->btnRunClick();
  form->FullScreen2->trigger();
  ASSERT_TRUE(form->showRunning());
  ASSERT_TRUE(form->isFullScreenMode());
  form->About1->trigger();
  EXPECT_EQ(dialogs->screenCentredMessages, QStringList({about, about}));
}

} // namespace
} // namespace lantavue::test
