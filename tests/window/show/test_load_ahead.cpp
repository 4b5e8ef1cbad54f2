// Reading the next picture ahead never changes what the window shows.
#include "support/jpeg_encoder.h"
#include "support/manual_runner.h"
#include "support/window_fixture.h"
#include "window/form/load_ahead.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <atomic>
#include <functional>
#include <future>

namespace lantavue::test {
namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

class LoadAheadTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    auto manual = std::make_unique<ManualRunner>();
    runner = manual.get();
    form->loadAhead().setRunner(std::move(manual));
  }

  // p0.bmp ... as many as colours given, each 2 + i pixels wide, all listed and checked.
  void setPictures(std::initializer_list<std::uint32_t> colours) {
    std::vector<PictureListModel::Entry> entries;
    int i = 0;
    for (const std::uint32_t colour : colours) {
      const QString name = QStringLiteral("p%1.bmp").arg(i);
      pictures.write(name, solidBmp(2 + i, 2, colour));
      entries.push_back({name, true});
      ++i;
    }
    form->ListBox1->entries().setEntries(std::move(entries));
    form->PictureFolder = pictures.path();
  }
  void click(std::int32_t index) {
    form->CurrentIndex = index;
    form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  }
  // Whatever the worker would have done by now.
  void readAhead() { runner->runAll(); }
  int taken() const { return form->loadAhead().picturesTaken(); }
  QString panel(int i) const { return form->StatusPanels[static_cast<std::size_t>(i)]->text(); }
  const Bitmap& shown() const { return form->Image1->bitmap(); }
  // The picture on screen is p<index>: its colour, its stored size and its place in the list.
  void expectShown(std::int32_t index, std::uint32_t colour) const {
    EXPECT_EQ(form->CurrentIndex, index);
    EXPECT_EQ(shown().width(), 2 + index);
    EXPECT_EQ(shown().pixelColour(0, 0), colour);
    EXPECT_EQ(panel(0), pictures.file(QStringLiteral("p%1.bmp").arg(index)));
    EXPECT_EQ(panel(1), QStringLiteral("%1 x 2").arg(2 + index));
    EXPECT_EQ(panel(2), QStringLiteral("  %1/%2").arg(index + 1).arg(form->ListBox1->count()));
    EXPECT_EQ(form->ListBox1->itemIndex(), index);
    EXPECT_FALSE(form->Panel6->isVisible());
  }

  ManualRunner* runner = nullptr;
};

TEST_F(LoadAheadTest, AStepShowsThePictureReadAheadExactlyAsOneReadThen) {
  setPictures({kRed, kGreen, kBlue});
  click(0);
  readAhead();
  form->btnNextClick();
  expectShown(1, kGreen);
  EXPECT_EQ(taken(), 1);
  EXPECT_TRUE(form->PlaylistModified);

  // During a show the countdown restarts once the prepared picture is on screen.
  form->btnRun->setText(QStringLiteral("Pause"));
  form->spInterval->setValue(100);
  form->Timer1->stop();
  readAhead();
  form->Timer1Timer();
  expectShown(2, kBlue);
  EXPECT_EQ(taken(), 2);
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_GT(form->Timer1->remainingTime(), 99000);
}

TEST_F(LoadAheadTest, AFileChangedAfterItWasReadAheadIsShownAsItIsNow) {
  struct Case {
    const char* change;
    std::function<void(const TempFolder&)> apply;
    int width;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {"replaced by another file",
       [](const TempFolder& f) {
         f.write("new.bmp", solidBmp(3, 2, kBlue));
         QFile::remove(f.file("p1.bmp"));
         QFile::rename(f.file("new.bmp"), f.file("p1.bmp"));
       },
       3, kBlue},
      {"rewritten in place", [](const TempFolder& f) { f.write("p1.bmp", solidBmp(7, 2, kBlue)); },
       7, kBlue},
  };
  for (const Case& c : cases) {
    setPictures({kRed, kGreen, kRed});
    click(0);
    readAhead();
    c.apply(pictures);
    form->btnNextClick();
    EXPECT_EQ(shown().width(), c.width) << c.change;
    EXPECT_EQ(shown().pixelColour(0, 0), c.colour) << c.change;
    EXPECT_EQ(panel(1), QStringLiteral("%1 x 2").arg(c.width)) << c.change;
    EXPECT_EQ(taken(), 0) << c.change;
  }
}

TEST_F(LoadAheadTest, AFileDamagedAfterItWasReadAheadOnlyPaintsItsRowRed) {
  form->mnuIgnore->setChecked(true);
  setPictures({kRed, kGreen, kBlue});
  click(0);
  readAhead();
  pictures.write("p1.bmp", solidBmp(3, 2, kGreen).left(60));
  form->btnNextClick();
  EXPECT_EQ(form->CurrentIndex, 1) << "a damaged file is not skipped";
  EXPECT_TRUE(form->ListBox1->isMarkedBad(1));
  EXPECT_EQ(shown().pixelColour(0, 0), kRed) << "the earlier picture stays";
  EXPECT_EQ(panel(0), pictures.file("p1.bmp"));
  EXPECT_EQ(panel(1), "2 x 2");
  EXPECT_EQ(panel(2), "  1/3");
  EXPECT_EQ(taken(), 0);
}

TEST_F(LoadAheadTest, AFileDeletedAfterItWasReadAheadIsMissing) {
  setPictures({kRed, kGreen, kBlue});
  click(0);
  readAhead();
  QFile::remove(pictures.file("p1.bmp"));
  form->btnNextClick();
  EXPECT_TRUE(form->ListBox1->isMarkedBad(1));
  EXPECT_TRUE(form->Panel6->isVisible());
  EXPECT_EQ(form->Label2->text(), "Unable to locate picture...\r\n" + pictures.file("p1.bmp"));
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(panel(1), "2 x 2");

  // With Ignore Missing Pictures on, the step passes over it as over any missing picture.
  form->mnuIgnore->setChecked(true);
  pictures.write("p1.bmp", solidBmp(3, 2, kGreen));
  click(0);
  readAhead();
  QFile::remove(pictures.file("p1.bmp"));
  form->btnNextClick();
  expectShown(2, kBlue);
  EXPECT_TRUE(form->PlaylistModified);
  EXPECT_EQ(taken(), 0);
}

TEST_F(LoadAheadTest, IgnoreMissingPicturesPassesOverMissingEntriesAsBefore) {
  form->mnuIgnore->setChecked(true);
  setPictures({kRed, kGreen, kBlue, kRed});
  QFile::remove(pictures.file("p1.bmp"));
  click(0);
  readAhead(); // the next entry is missing: nothing to read
  form->btnNextClick();
  expectShown(2, kBlue);
  readAhead();
  form->btnNextClick();
  expectShown(3, kRed);
  EXPECT_EQ(taken(), 1);
  // Backwards the skip walks the other way, wrapping to the end.
  click(2);
  readAhead();
  form->btnPreviousClick();
  expectShown(0, kRed);
}

TEST_F(LoadAheadTest, ReadsAheadInTheDirectionLastMoved) {
  setPictures({kRed, kGreen, kBlue, kRed, kGreen});
  click(2);
  readAhead(); // Next is expected: p3
  form->btnPreviousClick();
  expectShown(1, kGreen);
  EXPECT_EQ(taken(), 0);
  readAhead(); // now Previous: p0
  form->btnPreviousClick();
  expectShown(0, kRed);
  EXPECT_EQ(taken(), 1);
  readAhead(); // Previous again: p4, past the start
  form->btnPreviousClick();
  expectShown(4, kGreen);
  EXPECT_EQ(taken(), 2);
  readAhead();
  form->btnNextClick();
  expectShown(0, kRed);
  EXPECT_EQ(taken(), 2);
}

TEST_F(LoadAheadTest, ShowModeAndCheckMarksChangedBetweenStepsAreHeeded) {
  setPictures({kRed, kGreen, kBlue, kRed, kGreen});
  form->btnRun->setText(QStringLiteral("Pause"));
  form->CurrentIndex = 4;
  form->Timer1Timer();
  expectShown(0, kRed);
  readAhead(); // the timer step: p1
  form->ListBox1->setChecked(1, false);
  form->ListBox1->setChecked(3, false);
  readAhead(); // now p2
  form->Timer1Timer();
  expectShown(2, kBlue);
  EXPECT_EQ(taken(), 1);
  readAhead(); // p4: p3 is not checked
  form->rbAll->setChecked(true);
  form->Timer1Timer();
  expectShown(3, kRed);
  readAhead();
  form->rbPlaylist->setChecked(true);
  form->ListBox1->setChecked(4, false);
  form->Timer1Timer();
  expectShown(0, kRed);
}

TEST_F(LoadAheadTest, AMarkerPutOnAfterTheReadTurnsThePicture) {
  setPictures({kRed, kGreen});
  click(0);
  readAhead();
  form->ListBox1->setText(1, QStringLiteral("~p1.bmp"));
  form->btnNextClick();
  EXPECT_EQ(taken(), 1);
  EXPECT_EQ(panel(1), "3 x 2") << "the stored size";
  EXPECT_EQ(shown().width(), 2);
  EXPECT_EQ(shown().height(), 3);
}

// With cores to spare the next pictures are read ahead at once, each on a runner of its own.
TEST_F(LoadAheadTest, WithCoresToSpareTheNextPicturesAreReadAheadTogether) {
  std::vector<std::unique_ptr<TaskRunner>> runners;
  std::vector<ManualRunner*> manual;
  for (int i = 0; i < 2; ++i) {
    auto r = std::make_unique<ManualRunner>();
    manual.push_back(r.get());
    runners.push_back(std::move(r));
  }
  form->loadAhead().setRunners(std::move(runners));
  ASSERT_EQ(form->loadAhead().depth(), 2u);
  const auto runBoth = [&] {
    for (ManualRunner* r : manual)
      r->runAll();
  };
  setPictures({kRed, kGreen, kBlue, kRed, kGreen});
  click(0);
  runBoth(); // p1 and p2
  form->btnNextClick();
  expectShown(1, kGreen);
  form->btnNextClick(); // p2 was read with p1, before the step to p1
  expectShown(2, kBlue);
  EXPECT_EQ(taken(), 2);
  // p3 was wanted after the first step and p4 after the second: both read now, one each.
  runBoth();
  form->btnNextClick();
  form->btnNextClick();
  expectShown(4, kGreen);
  EXPECT_EQ(taken(), 4);
  // A step back was not foreseen (p0 and p1, past the end, were read); from there the reads
  // follow backwards: p2 and p1.
  runBoth();
  form->btnPreviousClick();
  expectShown(3, kRed);
  EXPECT_EQ(taken(), 4) << "read for the other direction";
  runBoth();
  form->btnPreviousClick();
  form->btnPreviousClick();
  expectShown(1, kGreen);
  EXPECT_EQ(taken(), 6);
}

// The real worker thread, waited for by its own idle signal rather than by a clock.
TEST_F(WindowTest, TheWorkerThreadReadsTheNextPictureAhead) {
  pictures.write("a.bmp", solidBmp(2, 2, kRed));
  pictures.write("b.bmp", solidBmp(3, 2, kGreen));
  form->ListBox1->entries().setEntries({{"a.bmp", true}, {"b.bmp", true}});
  form->PictureFolder = pictures.path();
  form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  form->loadAhead().waitUntilIdle();
  form->btnNextClick();
  EXPECT_EQ(form->loadAhead().picturesTaken(), 1);
  EXPECT_EQ(form->Image1->bitmap().pixelColour(0, 0), kGreen);
  EXPECT_EQ(form->StatusPanels[1]->text(), "3 x 2");
}

// Passes work to a worker thread and says when the first task starts and when it has finished.
class WatchedThread final : public TaskRunner {
public:
  explicit WatchedThread(std::shared_ptr<std::atomic<bool>> finished)
      : finished_(std::move(finished)) {}
  void post(std::function<void()> task) override {
    thread_.post([this, task = std::move(task)] {
      const bool first = !announced_.exchange(true);
      if (first)
        started.set_value();
      task();
      if (first)
        *finished_ = true;
    });
  }
  std::promise<void> started;

private:
  std::shared_ptr<std::atomic<bool>> finished_;
  std::atomic<bool> announced_ = false;
  WorkerThread thread_;
};

TEST_F(WindowTest, ClosingWhileAPictureIsReadAheadWaitsForTheReadAndEndsCleanly) {
  pictures.write("a.bmp", solidBmp(2, 2, kRed));
  const std::vector<std::uint8_t> big =
      encodeJpeg(3000, 2000, 3, [](JDIMENSION y, std::span<JSAMPLE> row) {
        for (std::size_t x = 0; x < row.size(); ++x)
          row[x] = static_cast<JSAMPLE>((x * 7 + y * 3) & 0xFF);
      });
  pictures.write("big.jpg", QByteArray(reinterpret_cast<const char*>(big.data()),
                                       static_cast<qsizetype>(big.size())));
  const auto finished = std::make_shared<std::atomic<bool>>(false);
  auto watched = std::make_unique<WatchedThread>(finished);
  std::future<void> started = watched->started.get_future();
  form->loadAhead().setRunner(std::move(watched));
  form->ListBox1->entries().setEntries({{"a.bmp", true}, {"big.jpg", true}});
  form->PictureFolder = pictures.path();
  form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  started.wait(); // the read of big.jpg is under way
  form->close();
  form.reset();
  EXPECT_TRUE(*finished) << "the window went before the read it had started had ended";
}

} // namespace
} // namespace lantavue::test
