// The platform-ABI host's window mode: a player's main window whose menus
// the component fills (tests/abi_host/player_window.cpp). Runs until the
// window is closed.
#pragma once

#include "tests/abi_host/player_interfaces.h"

int run_player_window(component_client* client);
