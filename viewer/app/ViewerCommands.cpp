/*
 * Holds the viewer's command table, the menu layout and the tool-bar layout as static arrays, and
 * hands them out as spans that stay valid for the whole program. The menu and tool-bar tables list
 * only command ids, with 0 as a separator, so captions, keys, button faces and prompts come from
 * kCommands through commandInfo. Every non-zero id in those tables has an entry in kCommands;
 * ID_FILE_NEW has none, so commandInfo returns nullptr for it.
 */
#include "viewer/app/ViewerCommands.h"

namespace vx::viewer {

namespace {

// One entry per menu command, 33 in all, each id appearing once. The shortcut is written twice,
// once inside the caption text and once in key, so changing a key means editing both. The tool-bar
// layout uses exactly the entries whose button field is non-empty.
const CommandInfo kCommands[] = {
    { ID_FILE_OPEN, "Open(&O)                 F2", "F2", "Open", "Open an existing data file", "Open" },
    { ID_MULTI_FILE_OPEN, "Muti_File Open(M)   F3", "F3", "Multi", "Muti_file Open existing data file ", "Muti_File Open" },
    { ID_GRAPH_SAVE, "Graph Save(&B)", "", "", "Save the active Graph", "Graph Save" },
    { ID_SAVE_AS_TEXT, "Save as Text File(&S)", "", "", "Text Transformation .", "Text Trans" },
    { ID_FILE_PRINT, "Print(&P)", "Ctrl+P", "Print", "Print the active Graph", "Print" },
    { ID_FILE_PRINT_PREVIEW, "Print Preview(&V)", "", "Prev", "Display full pages", "Print Preview" },
    { ID_FILE_PRINT_SETUP, "Print Setup(&R)", "", "", "", "" },
    { ID_APP_EXIT, "Exit(&X)", "", "", "Quit the application", "Exit" },
    { ID_ZOOM_X, "X-Zoom (&X)           F5", "F5", "X", "X Axis Zoom of Graph. ", "X Zoom" },
    { ID_ZOOM_Y, "Y-Zoom (&Y)           F6", "F6", "Y", "Y Axis Zoom of Graph. ", "Y Zoom In" },
    { ID_ZOOM_XY, "XY- Zoom (&XY)      F7", "F7", "XY", "XY Axis Zoom of Graph. ", "XY Zoom In" },
    { ID_ZOOM_OUT, "Out (&O)                  F8", "F8", "Out", "Graph Zoom Out. ", "Zoom Out" },
    { ID_ZOOM_RESET, "Reset (&R)               F4", "F4", "Rst", "Graph initialization .", "Reset" },
    { ID_GRAPH_CHANNEL, "Graph Channel(&C)", "", "", "Time & Annual Data Delete of Range. ", "Range Delete" },
    { ID_Y_SCALE, "Y-Scale(&S)", "", "YS", "Unit/Scale Max/ScaleMin Change.", "Y-Scale" },
    { ID_Y_AUTO_SCALE, "Y-Auto Scale ", "", "YA", "Y-Auto Scale", " Y-Auto Scale" },
    { ID_X_SCALE, "X-Scale", "", "XS", "X-Scale", "X-Scale" },
    { ID_X_SCALE_RESET, "X-Scale Reset", "", "XR", "X-Scale Reset", " X-Scale Reset" },
    { ID_GRAPH_TYPE, "Graph Type(&G)", "", "GT", "Line Type Change.", "Line Type" },
    { ID_LINE_TYPE, "Line Type(&L)", "", "LS", "Line Style Change.", "Line Style" },
    { ID_LINE_THICK, "Line Thick(&T)", "", "LW", "Line Width Change .", "Line width" },
    { ID_GRID_1, "Grid*1", "", "G1", "Normal Grid Display. ", "Grid Normal" },
    { ID_GRID_2, "Grid*2", "", "G2", "2Times Grid Display. ", "Grid 2Times" },
    { ID_GRID_4, "Grid*4", "", "G4", "4Times Grid Display. ", "Grid 4Times" },
    { ID_DATA_LIST, "Data List(&D)", "", "List", "Time & Data List of Channel. ", "Data List" },
    { ID_POINT_VIEW, "Point View (&P)       F11", "F11", "Pt", "Time & Data Display of Point. ", "Point Display" },
    { ID_INTERVAL_VIEW, "Interval View(&I)    F12", "F12", "Int", "Time & Annual Data Display of Range. ", "Range Display" },
    { ID_X_AXIS_DATE_TIME, "X Axis-Date/Time", "", "D/T", "Device Date/Time Display. ", " Date/Time" },
    { ID_X_AXIS_TIME, "X Axis-Time", "", "T", "Device Time Display. ", "Time" },
    { ID_X_AXIS_ELAPSE, "X Axis-Elapse", "", "ET", "Device Elapse Time Display.", "Elapse Time" },
    { ID_APP_ABOUT, "About(&A)", "", "", "Display program information, version number and copyright", "About" },
    { ID_HELP, "Help(&H)", "F1", "?", "Help", "Help" },
    { ID_BLACK_WHITE_PRINT, "Sub Function( Black/White Print )", "", "", "", "" },
};

// A 0 is a separator and never a command, since no CommandId has the value 0.
const int kFileMenu[] = { ID_FILE_OPEN, ID_MULTI_FILE_OPEN, 0, ID_GRAPH_SAVE, ID_SAVE_AS_TEXT, 0,
                          ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, 0, ID_APP_EXIT };
const int kZoomMenu[] = { ID_ZOOM_X, ID_ZOOM_Y, ID_ZOOM_XY, ID_ZOOM_OUT, ID_ZOOM_RESET };
const int kGraphMenu[] = { ID_GRAPH_CHANNEL, 0, ID_Y_SCALE, ID_Y_AUTO_SCALE, 0, ID_X_SCALE, ID_X_SCALE_RESET, 0,
                           ID_GRAPH_TYPE, ID_LINE_TYPE, ID_LINE_THICK, 0, ID_GRID_1, ID_GRID_2, ID_GRID_4 };
const int kViewMenu[] = { ID_DATA_LIST, 0, ID_POINT_VIEW, ID_INTERVAL_VIEW, 0,
                          ID_X_AXIS_DATE_TIME, ID_X_AXIS_TIME, ID_X_AXIS_ELAPSE };
const int kHelperMenu[] = { ID_APP_ABOUT, ID_HELP, 0, ID_BLACK_WHITE_PRINT };

// Each items span takes its length from its array's type, so adding an id to a menu array needs no
// count change here. The order of this table is the order of the pop-ups.
const MenuInfo kMenus[] = {
    { "&File", kFileMenu }, { "&Zoom(&Z)", kZoomMenu }, { "&Graph(&G)", kGraphMenu },
    { "&View(&V)", kViewMenu }, { "&Helper", kHelperMenu },
};

// Each id here has a non-empty button face in kCommands, so every button gets text.
const int kToolBar[] = { ID_FILE_OPEN, ID_MULTI_FILE_OPEN, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0,
                         ID_ZOOM_X, ID_ZOOM_Y, ID_ZOOM_XY, ID_ZOOM_OUT, 0, ID_ZOOM_RESET, 0,
                         ID_GRAPH_TYPE, ID_LINE_TYPE, ID_LINE_THICK, 0, ID_GRID_1, ID_GRID_2, ID_GRID_4, 0,
                         ID_DATA_LIST, 0, ID_POINT_VIEW, ID_INTERVAL_VIEW, 0,
                         ID_X_AXIS_DATE_TIME, ID_X_AXIS_TIME, ID_X_AXIS_ELAPSE, 0, ID_Y_SCALE, ID_Y_AUTO_SCALE, 0,
                         ID_X_SCALE, ID_X_SCALE_RESET, 0, ID_HELP };

} // namespace

std::span<const CommandInfo> viewerCommands()
{
    // The span points at the static table itself, so it never dangles.
    return kCommands;
}

const CommandInfo* commandInfo(int id)
{
    // Linear search over 33 entries, returning the first match. The pointer is into the static
    // table and stays valid.
    for (const CommandInfo& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

std::span<const MenuInfo> viewerMenus()
{
    return kMenus;
}

std::span<const int> viewerToolBar()
{
    return kToolBar;
}

} // namespace vx::viewer
