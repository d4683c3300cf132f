// The player's main window, as far as the component can tell: a menu bar
// with File, Edit, View, Playback, Help and a menu for the fallback group,
// each with items of the player's own, and a status bar. Each menu is
// filled as it opens, through the component's tables only: the factory
// list is walked by its nodes' fields, each command set is asked for its
// parent group and sort priority, and each command for its display name,
// id and description; the items are ordered by priority. Hovering over an
// item shows its description in the status bar; choosing it runs it with a
// callback of the player's own, whose reference must come back.
//
// The menus are ANSI, as the player's are: a label beyond the code page
// shows what the player would show. What the window shows is also printed,
// so that a test can check it: each menu as it is filled ("menu View:
// &Playlist | &Visualisation | Explorer", the component's texts as it gave
// them) and each text of the status bar ("status: ...").
#include "tests/abi_host/counted_object.h"
#include "tests/abi_host/player_window.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr guid mainmenu_commands_class{0x35077B8C, 0x6E70, 0x47BA, {0xB9, 0xDD, 0xD5, 0x15, 0x00, 0xE1, 0x2F, 0x2E}};

struct menu_group {
    const char* title;
    guid id;
    const char* own_items[2];
    HMENU menu;
};

menu_group groups[] = {
    {"&File", {0x8F487F1F, 0x419F, 0x47A7, {0x8E, 0xCF, 0xEC, 0x44, 0xAF, 0x44, 0x49, 0xA3}}, {"&Open...", "E&xit"}, nullptr},
    {"&Edit", {0x8CDA6B10, 0x0613, 0x4CFD, {0x87, 0x30, 0x3B, 0x9C, 0xBF, 0x4C, 0x6A, 0x39}}, {"&Copy", "Select &all"}, nullptr},
    {"&View", {0xF8BE5604, 0x165F, 0x4BB9, {0xB6, 0xA9, 0x15, 0xE5, 0x5E, 0x0E, 0x0D, 0x3A}}, {"&Playlist", "&Visualisation"}, nullptr},
    {"&Playback", {0x53FA5B8A, 0xFCBC, 0x4296, {0xB9, 0x68, 0x45, 0xBA, 0xE6, 0x88, 0x88, 0x45}}, {"&Play", "&Stop"}, nullptr},
    {"&Help", {0x25DC3DB7, 0x996A, 0x4F48, {0xAF, 0x53, 0x71, 0x20, 0x32, 0xEF, 0xA0, 0x4F}}, {"&About", "&Keys"}, nullptr},
    {"&Components", {0x15D22753, 0x9D30, 0x4929, {0xAA, 0x14, 0x51, 0x24, 0x01, 0x6F, 0x7E, 0x68}}, {"&Preferences", "&List"}, nullptr},
};

bool same(const guid& a, const guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The host's own text receiver: enough room for any label or description.
class text final : public string_base {
public:
    void append(const char* more, std::size_t max) override { put(std::strlen(value), more, max); }
    const char* get_text() override { return value; }
    void assign(const char* from, std::size_t max) override { put(0, from, max); }
    void truncate(std::size_t length) override {
        if (length < std::strlen(value)) value[length] = 0;
    }
    std::size_t get_length() override { return std::strlen(value); }
    char* open_buffer(std::size_t) override {
        std::memset(value, 0, sizeof value);
        return value;
    }
    void close_buffer() override { value[sizeof value - 1] = 0; }
    char value[1024] = "";

private:
    void put(std::size_t at, const char* from, std::size_t max) {
        std::size_t n = 0;
        while (n < max && from[n] && at + n < sizeof value - 1) ++n;
        std::memcpy(value + at, from, n);
        value[at + n] = 0;
    }
};

// A component item of the open menu.
struct item {
    mainmenu_commands* set;  // one reference of ours
    std::uint32_t index;
    std::uint32_t priority;
    text name, description;
};

constexpr UINT first_component_item = 1000;
constexpr int most_items = 16;
item items[most_items];
int item_count = 0;
component_client* client = nullptr;
HWND status = nullptr;

void drop_items() {
    for (int i = 0; i < item_count; ++i) items[i].set->release();
    item_count = 0;
}

// The group's items from every command set whose parent is that group,
// ordered by priority.
void collect_items(const guid& group) {
    drop_items();
    for (service_factory_base* node = client->first_factory(); node; node = node->next) {
        if (!same(*node->class_guid, mainmenu_commands_class)) continue;
        service_ref holder;
        node->create_service(&holder);
        auto* set = static_cast<mainmenu_commands*>(holder.get());
        if (!set || !same(set->parent_group(), group)) continue;
        for (std::uint32_t i = 0; i < set->command_count() && item_count < most_items; ++i) {
            item& it = items[item_count];
            std::uint32_t flags = 0;
            if (!set->command_display(i, it.name, flags)) continue;
            set->command_id(i);
            if (!set->command_description(i, it.description)) it.description.assign("", 0);
            set->add_ref();
            it.set = set;
            it.index = i;
            it.priority = set->sort_priority();
            for (int j = item_count; j > 0 && items[j - 1].priority > it.priority; --j) {
                item earlier = items[j - 1];
                items[j - 1] = items[j];
                items[j] = earlier;
            }
            ++item_count;
        }
    }
}

void fill(menu_group& group) {
    while (GetMenuItemCount(group.menu) > 2) DeleteMenu(group.menu, 2, MF_BYPOSITION);
    collect_items(group.id);
    if (item_count > 0) AppendMenuA(group.menu, MF_SEPARATOR, 0, nullptr);
    std::printf("menu %s: %s | %s", group.title + 1, group.own_items[0], group.own_items[1]);
    for (int i = 0; i < item_count; ++i) {
        AppendMenuA(group.menu, MF_STRING, first_component_item + static_cast<UINT>(i), items[i].name.value);
        std::printf(" | %s", items[i].name.value);
    }
    std::printf("\n");
    std::fflush(nullptr);
}

void show_status(const char* words) {
    SetWindowTextA(status, words);
    std::printf("status: %s\n", words);
    std::fflush(nullptr);
}

void run(int i) {
    counted_object watched;  // the callback run_command gets
    {
        service_ref held(&watched);  // the player's own reference; run_command gets a copy
        items[i].set->run_command(items[i].index, held);
        std::printf("run: %s; the callback's reference came back: %s\n", items[i].name.value,
                    watched.references == 1 ? "yes" : "no");
        std::fflush(nullptr);
    }
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_CREATE:
        status = CreateWindowExA(0, "STATIC", "Ready", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP, 0, 0, 0,
                                 0, window, nullptr, nullptr, nullptr);
        SendMessageA(status, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        return 0;
    case WM_SIZE:
        MoveWindow(status, 0, HIWORD(l) - 22, LOWORD(l), 22, TRUE);
        return 0;
    case WM_INITMENUPOPUP:
        for (menu_group& group : groups)
            if (reinterpret_cast<HMENU>(w) == group.menu) fill(group);
        return 0;
    case WM_MENUSELECT: {
        UINT id = LOWORD(w);
        if (HIWORD(w) == 0xFFFF && l == 0)
            show_status("Ready");
        else if (id >= first_component_item && id < first_component_item + static_cast<UINT>(item_count))
            show_status(items[id - first_component_item].description.value);
        else
            show_status("");
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(w) >= first_component_item && LOWORD(w) < first_component_item + static_cast<UINT>(item_count))
            run(LOWORD(w) - first_component_item);
        return 0;
    case WM_DESTROY:
        drop_items();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

}  // namespace

int run_player_window(component_client* component) {
    client = component;
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    window_class.lpszClassName = "krelvashimon_test_host";
    RegisterClassA(&window_class);
    HMENU bar = CreateMenu();
    UINT own_id = 100;
    for (menu_group& group : groups) {
        group.menu = CreatePopupMenu();
        for (const char* own : group.own_items) AppendMenuA(group.menu, MF_STRING, own_id++, own);
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(group.menu), group.title);
    }
    // Lower right, so that Explorer (which opens at the top left) leaves its
    // status bar in view.
    HWND window = CreateWindowExA(0, window_class.lpszClassName, "krelvashimon test host", WS_OVERLAPPEDWINDOW, 360, 300,
                                  640, 420, nullptr, bar, window_class.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
