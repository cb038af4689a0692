// The viewer's commands: identifiers, menu captions, keys, tool-bar buttons, status-bar
// prompts and tool tips, as the menus, the tool bar and the accelerators show them.
#pragma once

#include <QString>

#include <span>

namespace vx::viewer {

enum CommandId : int {
    ID_FILE_OPEN = 57601,
    ID_MULTI_FILE_OPEN = 32812,
    ID_GRAPH_SAVE = 32818,
    ID_SAVE_AS_TEXT = 32788,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_PRINT_SETUP = 57606,
    ID_APP_EXIT = 57665,
    ID_FILE_NEW = 57600,
    ID_ZOOM_X = 32771,
    ID_ZOOM_Y = 32772,
    ID_ZOOM_XY = 32773,
    ID_ZOOM_OUT = 32774,
    ID_ZOOM_RESET = 32775,
    ID_GRAPH_CHANNEL = 32790,
    ID_Y_SCALE = 32791,
    ID_Y_AUTO_SCALE = 32793,
    ID_X_SCALE = 32796,
    ID_X_SCALE_RESET = 32797,
    ID_GRAPH_TYPE = 32778,
    ID_LINE_TYPE = 32814,
    ID_LINE_THICK = 32777,
    ID_GRID_1 = 32781,
    ID_GRID_2 = 32779,
    ID_GRID_4 = 32780,
    ID_DATA_LIST = 32782,
    ID_POINT_VIEW = 32785,
    ID_INTERVAL_VIEW = 32789,
    ID_X_AXIS_DATE_TIME = 32783,
    ID_X_AXIS_TIME = 32776,
    ID_X_AXIS_ELAPSE = 32784,
    ID_APP_ABOUT = 57664,
    ID_HELP = 32819,
    ID_BLACK_WHITE_PRINT = 32792,
};

struct CommandInfo {
    int id;
    const char* caption;  // menu text; "&" marks the mnemonic, the key name is part of it
    const char* key;      // shortcut ("" none)
    const char* button;   // short face of its tool-bar button ("" none)
    const char* prompt;   // status-bar prompt ("" none)
    const char* tip;      // tool tip
};

// Every command with a menu item.
std::span<const CommandInfo> viewerCommands();
const CommandInfo* commandInfo(int id);

// Menu pop-ups: title and item ids in order, 0 for a separator.
struct MenuInfo {
    const char* title;
    std::span<const int> items;
};
std::span<const MenuInfo> viewerMenus();
// Tool-bar buttons in order, 0 for a separator.
std::span<const int> viewerToolBar();

inline const QString kViewerTitle = QStringLiteral("VX300 - Graph Viewer EV5.3.0 (File Type)");

} // namespace vx::viewer
