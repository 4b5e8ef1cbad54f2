#pragma once

#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "window/form/main_window.h"

#include <gtest/gtest.h>

#include <memory>

namespace lantavue::test {

// A main window with scripted dialogs and its settings file in a temporary folder.
class WindowTest : public ::testing::Test {
protected:
  // Builds the window; tests that need a settings file write it first.
  void createWindow(VolumeProbe volumeReady = {}) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    form = std::make_unique<TForm1>(WindowFiles{settingsPath(), home.file("lantavue.chm")},
                                    std::move(scripted), std::move(volumeReady));
    form->show();
  }
  void SetUp() override { createWindow(); }

  QString settingsPath() const { return home.file("lantavue.ini"); }

  TempFolder home;
  TempFolder pictures;
  ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<TForm1> form;
};

} // namespace lantavue::test
