// A host object handed to the component whose references are only
// counted: references is what add_ref and release have left, so a test
// reads whether everything the component took came back (0 again).
#pragma once

#include <cstdint>

#include "tests/abi_host/player_interfaces.h"

class counted_object final : public service_base {
public:
    std::uint32_t release() override { return static_cast<std::uint32_t>(--references); }
    std::uint32_t add_ref() override { return static_cast<std::uint32_t>(++references); }
    bool query(service_ref*, const guid*) override { return false; }
    int references = 0;
};
