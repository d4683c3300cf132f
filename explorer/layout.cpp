// The component's own objects that the host reads directly, pinned for
// every target. Failing any of these means the host would read the wrong
// bytes.
#include <cstddef>

#include "explorer/registration.h"

constexpr std::size_t word = sizeof(void*);

static_assert(sizeof(componentversion_impl_simple_factory) == 7 * word,
              "version factory: node, then table and three texts");
static_assert(sizeof(mainmenu_commands_explorer) == word + sizeof(kvo::string8),
              "command set: table, then the settings path");
static_assert(sizeof(mainmenu_commands_factory_t<mainmenu_commands_explorer>) ==
                  3 * word + sizeof(mainmenu_commands_explorer),
              "command factory: node, then its one command set");
