#pragma once

// Checks that a call fails with the program's own error and the message a user would see.
// Used as EXPECT_TRUE(throwsMessage([&] { ... }, "text")) << context; a failure names
// what was thrown instead.

#include "core/base/error.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace lantavue::test {

// The message of the LantavueError the call throws; nothing when it returns normally.
// Any other exception passes through and fails the test as an unexpected one.
template <typename Call> std::optional<std::string> thrownMessage(Call&& call) {
  try {
    call();
  } catch (const LantavueError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

// Throws LantavueError with exactly this message.
template <typename Call>
::testing::AssertionResult throwsMessage(Call&& call, std::string_view message) {
  const std::optional<std::string> thrown = thrownMessage(call);
  if (!thrown)
    return ::testing::AssertionFailure() << "no error, expected \"" << message << "\"";
  if (*thrown != message)
    return ::testing::AssertionFailure()
           << "error \"" << *thrown << "\", expected \"" << message << "\"";
  return ::testing::AssertionSuccess();
}

// Throws LantavueError whose message holds this fragment (any message for an empty one).
template <typename Call>
::testing::AssertionResult throwsContaining(Call&& call, std::string_view fragment = {}) {
  const std::optional<std::string> thrown = thrownMessage(call);
  if (!thrown)
    return ::testing::AssertionFailure() << "no error, expected one holding \"" << fragment << "\"";
  if (thrown->empty() || thrown->find(fragment) == std::string::npos)
    return ::testing::AssertionFailure()
           << "error \"" << *thrown << "\", expected one holding \"" << fragment << "\"";
  return ::testing::AssertionSuccess();
}

} // namespace lantavue::test
