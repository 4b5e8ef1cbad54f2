// The screen kept awake while a show runs, seen from stand-ins for the desktop's screen saver
// and the desktop portal on a private session bus.
#include "fake_screen_savers.h"
#include "support/window_fixture.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lantavue::test {
namespace {

const QString kTake = QStringLiteral("Inhibit Lantavue|Picture show running");
// Under the offscreen platform the window has no handle the portal could use.
const QString kPortalTake = QStringLiteral("Portal.Inhibit |8|reason=Picture show running");
const QString kRequest = QStringLiteral("/org/freedesktop/portal/desktop/request/1/t%1");

QString taken(int cookie) {
  return kTake + QStringLiteral(" -> %1").arg(cookie);
}
QString portalTaken(int request) {
  return kPortalTake + QStringLiteral(" -> ") + kRequest.arg(request);
}
QString givenBack(int cookie) {
  return QStringLiteral("UnInhibit %1").arg(cookie);
}
QString closed(int request) {
  return QStringLiteral("Close ") + kRequest.arg(request);
}

class ScreenAwakeTest : public WindowTest {
protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected())
      GTEST_SKIP() << "no session bus here; ctest runs this test on a private one";
    ASSERT_TRUE(fake.ready()) << "the stand-in services could not take their names";
    WindowTest::SetUp();
  }

  void openThree() {
    for (int i = 0; i < 3; ++i)
      pictures.write(QStringLiteral("p%1.bmp").arg(i), solidBmp(i + 1, 1, 0x102030));
    dialogs->folders.push_back(pictures.path());
    form->btnFolderClick();
  }
  // A click on Run/Pause, which keeps the screen awake; returns how long the click took.
  qint64 clickRun() {
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form->btnRun, Qt::LeftButton);
    return clock.elapsed();
  }
  // Waits until the stand-ins have been called exactly so.
  void expectCalls(const QStringList& calls) {
    // A shortfall shows in the comparison.
    static_cast<void>(QTest::qWaitFor([&] { return fake.calls().size() >= calls.size(); }, 5000));
    fake.settle();
    EXPECT_EQ(fake.calls(), calls);
  }

  FakeScreenSavers fake;
};

TEST_F(ScreenAwakeTest, RunKeepsTheScreenAwakeAndPauseLetsItSleep) {
  openThree();
  clickRun();
  ASSERT_EQ(form->btnRun->text(), "Pause");
  expectCalls({taken(1), portalTaken(1)});
  clickRun();
  ASSERT_EQ(form->btnRun->text(), "Run");
  expectCalls({taken(1), portalTaken(1), givenBack(1), closed(1)});
  // Each run takes a hold of its own.
  clickRun();
  clickRun();
  expectCalls({taken(1), portalTaken(1), givenBack(1), closed(1), taken(2), portalTaken(2),
               givenBack(2), closed(2)});
}

TEST_F(ScreenAwakeTest, NothingWhileNoShowRuns) {
  openThree();
  form->btnNextClick();
  form->btnPreviousClick();
  form->btnFFClick();
  form->btnRewindClick();
  form->btnIntervalClick();
  dialogs->answers.push_back(Answer::No);
  EXPECT_TRUE(form->close());
  expectCalls({});
}

TEST_F(ScreenAwakeTest, ACloseLetsTheScreenSleep) {
  openThree();
  clickRun();
  expectCalls({taken(1), portalTaken(1)});
  form->PlaylistModified = true;
  dialogs->answers.push_back(Answer::No);
  EXPECT_TRUE(form->close());
  expectCalls({taken(1), portalTaken(1), givenBack(1), closed(1)});
}

TEST_F(ScreenAwakeTest, ACancelledCloseKeepsItAwakeWhileTheShowGoesOn) {
  openThree();
  clickRun();
  expectCalls({taken(1), portalTaken(1)});
  form->PlaylistModified = true;
  dialogs->answers.push_back(Answer::Cancel);
  EXPECT_FALSE(form->close());
  expectCalls({taken(1), portalTaken(1)});
  EXPECT_TRUE(form->Timer1->isActive());
  clickRun();
  expectCalls({taken(1), portalTaken(1), givenBack(1), closed(1)});
}

TEST_F(ScreenAwakeTest, TheWindowGoneLetsTheScreenSleep) {
  openThree();
  clickRun();
  expectCalls({taken(1), portalTaken(1)});
  form.reset();
  expectCalls({taken(1), portalTaken(1), givenBack(1), closed(1)});
}

TEST_F(ScreenAwakeTest, AServiceThatAnswersLateNeitherHoldsUpTheShowNorKeepsItsHold) {
  openThree();
  fake.holdAnswers();
  // The click does not wait for the screen saver, which has not answered yet.
  EXPECT_LT(clickRun(), 1000);
  EXPECT_EQ(form->btnRun->text(), "Pause");
  expectCalls({kTake, portalTaken(1)});
  // Paused before the answer: only the portal's hold can be given back yet.
  clickRun();
  expectCalls({kTake, portalTaken(1), closed(1)});
  // The answer brings a hold nobody wants any more: it goes back at once.
  fake.answerHeld();
  expectCalls({taken(1), portalTaken(1), closed(1), givenBack(1)});
}

// A session bus with neither service: the show runs as ever, and nothing is said.
class NoScreenSaverTest : public WindowTest {
protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected())
      GTEST_SKIP() << "no session bus here; ctest runs this test on a private one";
    WindowTest::SetUp();
  }
};

TEST_F(NoScreenSaverTest, TheShowRunsSilently) {
  for (int i = 0; i < 3; ++i)
    pictures.write(QStringLiteral("p%1.bmp").arg(i), solidBmp(i + 1, 1, 0x102030));
  dialogs->folders.push_back(pictures.path());
  form->btnFolderClick();
  QTest::mouseClick(form->btnRun, Qt::LeftButton);
  EXPECT_EQ(form->btnRun->text(), "Pause");
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_EQ(form->CurrentIndex, 1);
  // The bus's own answer comes after its errors for the missing services.
  QDBusPendingCallWatcher roundTrip(
      QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return roundTrip.isFinished(); }, 5000));
  QTest::qWait(0);
  form->Timer1Timer();
  QTest::mouseClick(form->btnRun, Qt::LeftButton);
  EXPECT_EQ(form->btnRun->text(), "Run");
  EXPECT_EQ(form->CurrentIndex, 2);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
  EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('\n').toStdString();
}

} // namespace
} // namespace lantavue::test
