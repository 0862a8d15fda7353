#pragma once

// Names of the pictures among the graphics skin resources (the size prefix is part of the
// name), of the key pictures and of the scroll-bar description; and the element tag names.
#include <wx/string.h>

namespace graphics {

inline const wxString IMG_16X16_ABOUT = wxString::FromUTF8("16x16_About.png");
inline const wxString IMG_16X16_ACQUIRE = wxString::FromUTF8("16x16_acquire.png");
inline const wxString IMG_16X16_ADD_ROW = wxString::FromUTF8("16x16_add_row.png");
inline const wxString IMG_16X16_ALIGN_CENTER = wxString::FromUTF8("16x16_align_center.png");
inline const wxString IMG_16X16_ALIGN_LEFT = wxString::FromUTF8("16x16_align_left.png");
inline const wxString IMG_16X16_ALIGN_RIGHT = wxString::FromUTF8("16x16_align_right.png");
inline const wxString IMG_16X16_ANIMATION = wxString::FromUTF8("16x16_Animation.png");
inline const wxString IMG_16X16_BACKGROUND = wxString::FromUTF8("16x16_background.png");
inline const wxString IMG_16X16_BOLD = wxString::FromUTF8("16x16_bold.png");
inline const wxString IMG_16X16_CENTER = wxString::FromUTF8("16x16_center.png");
inline const wxString IMG_16X16_CENTER_HORIZONTAL = wxString::FromUTF8("16x16_Center Horizontal.png");
inline const wxString IMG_16X16_CENTER_VERTICAL = wxString::FromUTF8("16x16_Center Vertical.png");
inline const wxString IMG_16X16_CIRCULARTEXTBUTTON = wxString::FromUTF8("16x16_CircularTextButton.png");
inline const wxString IMG_16X16_CLEAR_BACKGROUND = wxString::FromUTF8("16x16_clear_background.png");
inline const wxString IMG_16X16_CLEAR_CONTENT = wxString::FromUTF8("16x16_clear_content.png");
inline const wxString IMG_16X16_CLIPBOARD = wxString::FromUTF8("16x16_Clipboard.png");
inline const wxString IMG_16X16_CONCAV = wxString::FromUTF8("16x16_Concav.png");
inline const wxString IMG_16X16_CONVEX = wxString::FromUTF8("16x16_Convex.png");
inline const wxString IMG_16X16_COPY = wxString::FromUTF8("16x16_Copy.png");
inline const wxString IMG_16X16_CUT = wxString::FromUTF8("16x16_Cut.png");
inline const wxString IMG_16X16_REMOVE_DELETE = wxString::FromUTF8("16x16_Remove (Delete).png");
inline const wxString IMG_16X16_DELETE_COL = wxString::FromUTF8("16x16_delete_col.png");
inline const wxString IMG_16X16_DELETE_ROW = wxString::FromUTF8("16x16_delete_row.png");
inline const wxString IMG_16X16_DOWN = wxString::FromUTF8("16x16_Down.png");
inline const wxString IMG_16X16_DUPLICATE = wxString::FromUTF8("16x16_duplicate.png");
inline const wxString IMG_16X16_EDIT = wxString::FromUTF8("16x16_edit.png");
inline const wxString IMG_16X16_EXIT = wxString::FromUTF8("16x16_Exit.png");
inline const wxString IMG_16X16_FILE = wxString::FromUTF8("16x16_File.png");
inline const wxString IMG_16X16_FIT = wxString::FromUTF8("16x16_Fit.png");
inline const wxString IMG_16X16_FONT = wxString::FromUTF8("16x16_font.png");
inline const wxString IMG_16X16_HELP = wxString::FromUTF8("16x16_Help.png");
inline const wxString IMG_16X16_IMAGEBUTTON = wxString::FromUTF8("16x16_imagebutton.png");
inline const wxString IMG_16X16_IMPORT = wxString::FromUTF8("16x16_Import.png");
inline const wxString IMG_16X16_INDENT_LESS = wxString::FromUTF8("16x16_indent_less.png");
inline const wxString IMG_16X16_INDENT_MORE = wxString::FromUTF8("16x16_indent_more.png");
inline const wxString IMG_16X16_INSERT_COL = wxString::FromUTF8("16x16_insert_col.png");
inline const wxString IMG_16X16_INSERT_ROW = wxString::FromUTF8("16x16_insert_row.png");
inline const wxString IMG_16X16_INTERNET = wxString::FromUTF8("16x16_Internet.png");
inline const wxString IMG_16X16_ITALIC = wxString::FromUTF8("16x16_italic.png");
inline const wxString IMG_16X16_MIRROR_X = wxString::FromUTF8("16x16_mirror_x.png");
inline const wxString IMG_16X16_MIRROR_Y = wxString::FromUTF8("16x16_mirror_y.png");
inline const wxString IMG_16X16_NEW = wxString::FromUTF8("16x16_New.png");
inline const wxString IMG_16X16_OPEN = wxString::FromUTF8("16x16_Open.png");
inline const wxString IMG_16X16_OTHERSOURCE = wxString::FromUTF8("16x16_OtherSource.png");
inline const wxString IMG_16X16_PASTE_FROM_CLIPBOARD = wxString::FromUTF8("16x16_Paste from Clipboard.png");
inline const wxString IMG_16X16_PLAY_NORMAL = wxString::FromUTF8("16x16_play_normal.png");
inline const wxString IMG_16X16_PRINT = wxString::FromUTF8("16x16_print.png");
inline const wxString IMG_16X16_RECTANGLE = wxString::FromUTF8("16x16_Rectangle.png");
inline const wxString IMG_16X16_REDO = wxString::FromUTF8("16x16_Redo.png");
inline const wxString IMG_16X16_ROTATELEFT = wxString::FromUTF8("16x16_RotateLeft.png");
inline const wxString IMG_16X16_ROTATERIGHT = wxString::FromUTF8("16x16_RotateRight.png");
inline const wxString IMG_16X16_SAVE = wxString::FromUTF8("16x16_Save.png");
inline const wxString IMG_16X16_SAVE_AS = wxString::FromUTF8("16x16_Save As.png");
inline const wxString IMG_16X16_SCANNER = wxString::FromUTF8("16x16_Scanner.png");
inline const wxString IMG_16X16_MIRRORFORSELECTION = wxString::FromUTF8("16x16_MirrorForSelection.png");
inline const wxString IMG_16X16_SELECTALL = wxString::FromUTF8("16x16_SelectAll.png");
inline const wxString IMG_16X16_SHAPE = wxString::FromUTF8("16x16_Shape.png");
inline const wxString IMG_16X16_STOP_NORMAL = wxString::FromUTF8("16x16_stop_normal.png");
inline const wxString IMG_16X16_SYMBOL = wxString::FromUTF8("16x16_Symbol.png");
inline const wxString IMG_16X16_TABLE = wxString::FromUTF8("16x16_Table.png");
inline const wxString IMG_16X16_TEXTBUTTON = wxString::FromUTF8("16x16_TextButton.png");
inline const wxString IMG_16X16_BACKBUTTON = wxString::FromUTF8("16x16_backbutton.png");
inline const wxString IMG_16_16_FRONTBUTTON = wxString::FromUTF8("16_16_frontbutton.png");
inline const wxString IMG_16X16_UNDERLINE = wxString::FromUTF8("16x16_underline.png");
inline const wxString IMG_16X16_UNDO = wxString::FromUTF8("16x16_Undo.png");
inline const wxString IMG_16X16_UP = wxString::FromUTF8("16x16_up.png");
inline const wxString IMG_16X16_URL = wxString::FromUTF8("16x16_url.png");
inline const wxString IMG_16X16_ZOOM_ALL = wxString::FromUTF8("16x16_Zoom_All.png");
inline const wxString IMG_16X16_ZOOM_MINUS = wxString::FromUTF8("16x16_Zoom_Minus.png");
inline const wxString IMG_16X16_ZOOM_PLUS = wxString::FromUTF8("16x16_Zoom_Plus.png");
inline const wxString IMG_16X16_ZOOM_SELECTION = wxString::FromUTF8("16x16_Zoom_Selection.png");
inline const wxString IMG_22X22_CLICKIMAGE = wxString::FromUTF8("22x22_ClickImage.png");
inline const wxString IMG_22X22_CLICKTABLE = wxString::FromUTF8("22x22_ClickTable.png");
inline const wxString IMG_22X22_CLICKTEXT = wxString::FromUTF8("22x22_ClickText.png");
inline const wxString IMG_24X24_OPEN = wxString::FromUTF8("24x24_Open.png");
inline const wxString IMG_32X32_PLAY_HOVER = wxString::FromUTF8("32x32_play_hover.png");
inline const wxString IMG_32X32_PLAY_NORMAL = wxString::FromUTF8("32x32_play_normal.png");
inline const wxString IMG_32X32_STOP_HOVER = wxString::FromUTF8("32x32_stop_hover.png");
inline const wxString IMG_32X32_STOP_NORMAL = wxString::FromUTF8("32x32_stop_normal.png");
inline const wxString IMG_IMAGEBUTTON = wxString::FromUTF8("imagebutton.png");
inline const wxString IMG_TABLEBUTTON = wxString::FromUTF8("TableButton.png");
inline const wxString IMG_TEXTBUTTON = wxString::FromUTF8("TextButton.png");
inline const wxString IMG_ARROWS_BOTTOM = wxString::FromUTF8("arrows_bottom.png");
inline const wxString IMG_ARROWS_LEFT = wxString::FromUTF8("arrows_left.png");
inline const wxString IMG_ARROWS_RIGHT = wxString::FromUTF8("arrows_right.png");
inline const wxString IMG_ARROWS_TOP = wxString::FromUTF8("arrows_top.png");
inline const wxString IMG_ARROWDOWN = wxString::FromUTF8("ArrowDown.png");
inline const wxString IMG_BUTTONSBUTTON = wxString::FromUTF8("ButtonsButton.png");
inline const wxString IMG_BUTTON_HOVER = wxString::FromUTF8("button_hover.png");
inline const wxString IMG_BUTTON_NORMAL = wxString::FromUTF8("button_normal.png");
inline const wxString IMG_BUTTON_PRESSED = wxString::FromUTF8("button_pressed.png");
inline const wxString IMG_BUTTON_SHINE = wxString::FromUTF8("button_shine.png");
inline const wxString IMG_CAPTURE = wxString::FromUTF8("capture.png");
inline const wxString IMG_FRAME = wxString::FromUTF8("frame.png");
inline const wxString IMG_KEY_ALT = wxString::FromUTF8("KEY_ALT");
inline const wxString IMG_KEY_CONTROL = wxString::FromUTF8("KEY_CONTROL");
inline const wxString IMG_KEY_ESC = wxString::FromUTF8("KEY_ESC");
inline const wxString IMG_KEY_SHIFT = wxString::FromUTF8("KEY_SHIFT");
inline const wxString IMG_BACKGROUNDBUTTON = wxString::FromUTF8("BackgroundButton.png");
inline const wxString IMG_PLAY_OVERLAY_HOVER = wxString::FromUTF8("play_overlay_hover.png");
inline const wxString IMG_PLAY_OVERLAY_NORMAL = wxString::FromUTF8("play_overlay_normal.png");
inline const wxString IMG_SHAPEBUTTON = wxString::FromUTF8("ShapeButton.png");
inline const wxString IMG_STOP_OVERLAY_HOVER = wxString::FromUTF8("stop_overlay_hover.png");
inline const wxString IMG_STOP_OVERLAY_NORMAL = wxString::FromUTF8("stop_overlay_normal.png");
inline const wxString IMG_TEMPLATE_BACKGROUND = wxString::FromUTF8("template_background.png");
inline const wxString IMG_SCROLLBAR_XML = wxString::FromUTF8("scrollbar.xml");

// Every image name in table order.
inline const wxString* const IMAGE_NAMES[] = {
    &IMG_16X16_ABOUT,
    &IMG_16X16_ACQUIRE,
    &IMG_16X16_ADD_ROW,
    &IMG_16X16_ALIGN_CENTER,
    &IMG_16X16_ALIGN_LEFT,
    &IMG_16X16_ALIGN_RIGHT,
    &IMG_16X16_ANIMATION,
    &IMG_16X16_BACKGROUND,
    &IMG_16X16_BOLD,
    &IMG_16X16_CENTER,
    &IMG_16X16_CENTER_HORIZONTAL,
    &IMG_16X16_CENTER_VERTICAL,
    &IMG_16X16_CIRCULARTEXTBUTTON,
    &IMG_16X16_CLEAR_BACKGROUND,
    &IMG_16X16_CLEAR_CONTENT,
    &IMG_16X16_CLIPBOARD,
    &IMG_16X16_CONCAV,
    &IMG_16X16_CONVEX,
    &IMG_16X16_COPY,
    &IMG_16X16_CUT,
    &IMG_16X16_REMOVE_DELETE,
    &IMG_16X16_DELETE_COL,
    &IMG_16X16_DELETE_ROW,
    &IMG_16X16_DOWN,
    &IMG_16X16_DUPLICATE,
    &IMG_16X16_EDIT,
    &IMG_16X16_EXIT,
    &IMG_16X16_FILE,
    &IMG_16X16_FIT,
    &IMG_16X16_FONT,
    &IMG_16X16_HELP,
    &IMG_16X16_IMAGEBUTTON,
    &IMG_16X16_IMPORT,
    &IMG_16X16_INDENT_LESS,
    &IMG_16X16_INDENT_MORE,
    &IMG_16X16_INSERT_COL,
    &IMG_16X16_INSERT_ROW,
    &IMG_16X16_INTERNET,
    &IMG_16X16_ITALIC,
    &IMG_16X16_MIRROR_X,
    &IMG_16X16_MIRROR_Y,
    &IMG_16X16_NEW,
    &IMG_16X16_OPEN,
    &IMG_16X16_OTHERSOURCE,
    &IMG_16X16_PASTE_FROM_CLIPBOARD,
    &IMG_16X16_PLAY_NORMAL,
    &IMG_16X16_PRINT,
    &IMG_16X16_RECTANGLE,
    &IMG_16X16_REDO,
    &IMG_16X16_ROTATELEFT,
    &IMG_16X16_ROTATERIGHT,
    &IMG_16X16_SAVE,
    &IMG_16X16_SAVE_AS,
    &IMG_16X16_SCANNER,
    &IMG_16X16_MIRRORFORSELECTION,
    &IMG_16X16_SELECTALL,
    &IMG_16X16_SHAPE,
    &IMG_16X16_STOP_NORMAL,
    &IMG_16X16_SYMBOL,
    &IMG_16X16_TABLE,
    &IMG_16X16_TEXTBUTTON,
    &IMG_16X16_BACKBUTTON,
    &IMG_16_16_FRONTBUTTON,
    &IMG_16X16_UNDERLINE,
    &IMG_16X16_UNDO,
    &IMG_16X16_UP,
    &IMG_16X16_URL,
    &IMG_16X16_ZOOM_ALL,
    &IMG_16X16_ZOOM_MINUS,
    &IMG_16X16_ZOOM_PLUS,
    &IMG_16X16_ZOOM_SELECTION,
    &IMG_22X22_CLICKIMAGE,
    &IMG_22X22_CLICKTABLE,
    &IMG_22X22_CLICKTEXT,
    &IMG_24X24_OPEN,
    &IMG_32X32_PLAY_HOVER,
    &IMG_32X32_PLAY_NORMAL,
    &IMG_32X32_STOP_HOVER,
    &IMG_32X32_STOP_NORMAL,
    &IMG_IMAGEBUTTON,
    &IMG_TABLEBUTTON,
    &IMG_TEXTBUTTON,
    &IMG_ARROWS_BOTTOM,
    &IMG_ARROWS_LEFT,
    &IMG_ARROWS_RIGHT,
    &IMG_ARROWS_TOP,
    &IMG_ARROWDOWN,
    &IMG_BUTTONSBUTTON,
    &IMG_BUTTON_HOVER,
    &IMG_BUTTON_NORMAL,
    &IMG_BUTTON_PRESSED,
    &IMG_BUTTON_SHINE,
    &IMG_CAPTURE,
    &IMG_FRAME,
    &IMG_KEY_ALT,
    &IMG_KEY_CONTROL,
    &IMG_KEY_ESC,
    &IMG_KEY_SHIFT,
    &IMG_BACKGROUNDBUTTON,
    &IMG_PLAY_OVERLAY_HOVER,
    &IMG_PLAY_OVERLAY_NORMAL,
    &IMG_SHAPEBUTTON,
    &IMG_STOP_OVERLAY_HOVER,
    &IMG_STOP_OVERLAY_NORMAL,
    &IMG_TEMPLATE_BACKGROUND,
    &IMG_SCROLLBAR_XML,
};

inline const wxString TAG_ACQUIRED = "acquired";
inline const wxString TAG_ACQUIRED_BACKGROUND = "acquired-background";
inline const wxString TAG_BACKGROUND = "background";
inline const wxString TAG_BACKGROUND_MOSAIK = "background-mosaik";
inline const wxString TAG_HINT = "hint";
inline const wxString TAG_THEME = "theme";
inline const wxString TAG_TRANSPARENT_HIT = "transparent-hit";

// The arrow picture of direction 0 left, 1 top, 2 right, 3 bottom; empty for any other.
inline wxString arrowImageName(int direction) {
    switch (direction) {
    case 0:
        return IMG_ARROWS_LEFT;
    case 1:
        return IMG_ARROWS_TOP;
    case 2:
        return IMG_ARROWS_RIGHT;
    case 3:
        return IMG_ARROWS_BOTTOM;
    default:
        return wxString();
    }
}

} // namespace graphics
