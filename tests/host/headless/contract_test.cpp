// SPDX-License-Identifier: GPL-3.0-or-later
// The Host contract against the headless host, in this process, on its
// virtual clock: keys are typed at virtual moments, and what the screen shows
// is the picture of the last present.
#include <gtest/gtest.h>

#include <string>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "tests/host/contract/contract_cases.h"

namespace {

class HeadlessRig final : public contract::Rig {
 public:
  HeadlessRig() {
    host_.on_frame = [this] { shown_ = con::screen(); };
  }
  con::Host& host() override { return host_; }
  void type(std::uint16_t word, int after_ms) override { host_.key_at(host_.now_us() + after_ms * 1000LL, word); }
  void busy(int) override {}  // the virtual clock moves only in waits
  bool shows(int col, int row, const std::string& text) override {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (shown_.cells[row - 1][col - 1 + static_cast<int>(i)].ch != static_cast<unsigned char>(text[i])) return false;
    return true;
  }
  std::int64_t late_us() const override { return 0; }

 private:
  host::HeadlessHost host_;
  con::ScreenModel shown_{};
};

class HeadlessHostContract : public ::testing::TestWithParam<contract::Case> {};

TEST_P(HeadlessHostContract, Keeps) {
  HeadlessRig rig;
  con::reset();
  contract::Failures failures;
  GetParam().run(rig, failures);
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Contract, HeadlessHostContract, ::testing::ValuesIn(contract::cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
