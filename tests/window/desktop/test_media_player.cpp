// The desktop's player controls as clicks on the window, called over a private session bus
// from a connection of the test's own, as the desktop's panel calls them.
#include "support/window_fixture.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lantavue::test {
namespace {

const QString kName = QStringLiteral("org.mpris.MediaPlayer2.lantavue");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kClient = QStringLiteral("desktop-panel");

class MediaPlayerTest : public WindowTest {
protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected())
      GTEST_SKIP() << "no session bus here; ctest runs this test on a private one";
    WindowTest::SetUp();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return panel.interface()->isServiceRegistered(kName); }, 5000));
    for (int i = 0; i < 3; ++i)
      pictures.write(QStringLiteral("p%1.bmp").arg(i), solidBmp(i + 1, 1, 0x102030));
    dialogs->folders.push_back(pictures.path());
    form->btnFolderClick();
    form->PlaylistModified = false;
  }
  void TearDown() override { QDBusConnection::disconnectFromBus(kClient); }

  // Calls a method of the player and waits for its answer; the command itself runs after it,
  // in the window's event loop, so this waits for that too.
  void call(const QString& method) {
    QDBusPendingCallWatcher answer(
        panel.asyncCall(QDBusMessage::createMethodCall(kName, kPath, kPlayer, method)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 5000));
    ASSERT_FALSE(answer.isError()) << answer.error().message().toStdString();
    QTest::qWait(0);
  }
  QString status() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kPlayer << QStringLiteral("PlaybackStatus");
    QDBusPendingCallWatcher answer(panel.asyncCall(get));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 5000));
    const QVariantList values = answer.reply().arguments();
    return values.isEmpty() ? QString() : values[0].value<QDBusVariant>().variant().toString();
  }

  QDBusConnection panel = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kClient);
};

TEST_F(MediaPlayerTest, CommandsPressTheButtonsAsAClickDoes) {
  EXPECT_EQ(status(), "Paused");
  // Next and Previous are the step buttons, and change the playlist as they do.
  call(QStringLiteral("Next"));
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_TRUE(form->PlaylistModified);
  call(QStringLiteral("Previous"));
  EXPECT_EQ(form->CurrentIndex, 0);

  // Pause and Stop only while the caption reads "Pause", Play only while it reads "Run".
  form->PlaylistModified = false;
  call(QStringLiteral("Pause"));
  call(QStringLiteral("Stop"));
  EXPECT_EQ(form->btnRun->text(), "Run");
  call(QStringLiteral("Play"));
  EXPECT_EQ(form->btnRun->text(), "Pause");
  EXPECT_EQ(status(), "Playing");
  // Run's own first step, which leaves the playlist unchanged.
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_FALSE(form->PlaylistModified);
  call(QStringLiteral("Play"));
  EXPECT_EQ(form->btnRun->text(), "Pause");
  call(QStringLiteral("Stop"));
  EXPECT_EQ(form->btnRun->text(), "Run");
  EXPECT_EQ(status(), "Paused");
  call(QStringLiteral("PlayPause"));
  EXPECT_EQ(form->btnRun->text(), "Pause");
  EXPECT_TRUE(form->Timer1->isActive());
  call(QStringLiteral("PlayPause"));
  EXPECT_EQ(form->btnRun->text(), "Run");
  EXPECT_EQ(form->CurrentIndex, 2);
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(MediaPlayerTest, NothingIsPressedWhileADialogWaitsForItsAnswer) {
  QDialog question(form.get());
  question.setModal(true);
  question.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &question);
  call(QStringLiteral("Next"));
  call(QStringLiteral("PlayPause"));
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_EQ(form->btnRun->text(), "Run");
  EXPECT_FALSE(form->PlaylistModified);
  question.hide();
  call(QStringLiteral("Next"));
  EXPECT_EQ(form->CurrentIndex, 1);
}

TEST_F(MediaPlayerTest, DisabledButtonsAreNotPressed) {
  // A folder that is gone disables the step buttons.
  dialogs->folders.push_back(pictures.file(QStringLiteral("gone")));
  form->btnFolderClick();
  ASSERT_FALSE(form->btnNext->isEnabled());
  const std::int32_t index = form->CurrentIndex;
  call(QStringLiteral("Next"));
  call(QStringLiteral("Play"));
  EXPECT_EQ(form->CurrentIndex, index);
  EXPECT_EQ(form->btnRun->text(), "Run");
  EXPECT_EQ(status(), "Stopped");
}

} // namespace
} // namespace lantavue::test
