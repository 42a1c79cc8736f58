/*
 * Runs the results list view as a virtual table: the control is told a row count, and cell text is
 * converted from the session's results when the control asks for it. The columns are inserted
 * first; after that the count has to follow the results, so that the rows asked for exist.
 */
#include "windows/results_table.h"

#include <array>
#include <string>

#include "files/windows_text.h"

namespace ostrel::windows {

namespace {

// The columns' widths in dialog units, in the order of ResultsList::Columns(): names, file names,
// a span of two times, results and warnings.
constexpr std::array kColumnWidths = {28, 55, 55, 72, 36, 44, 34};

}  // namespace

void SetUpResultsTable(HWND table, HWND dialog) {
    ListView_SetExtendedListViewStyle(table, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    const auto columns = session::ResultsList::Columns();
    for (std::size_t i = 0; i < columns.size() && i < kColumnWidths.size(); ++i) {
        // Dialog units scale with the dialog's font: where its average character is 6 pixels wide,
        // 28 units become 28 * 6 / 4 = 42 pixels.
        RECT width{0, 0, kColumnWidths[i], 0};
        MapDialogRect(dialog, &width);
        std::wstring title = WideFromUtf8(columns[i]).value_or(std::wstring());
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title.data();
        column.cx = width.right;
        column.iSubItem = static_cast<int>(i);
        SendMessageW(table, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

void FillCell(NMLVDISPINFOW& request, const session::ResultsList& results) {
    LVITEMW& item = request.item;
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
    // Emptied first, so a row or column out of range shows a blank cell.
    item.pszText[0] = L'\0';
    const auto row = static_cast<std::size_t>(item.iItem);
    if (item.iItem < 0 || row >= results.rows().size() || item.iSubItem < 0) return;
    const std::wstring text =
        WideFromUtf8(session::ResultsList::Cell(results.rows()[row], static_cast<std::size_t>(item.iSubItem)))
            .value_or(std::wstring());
    // Cuts long text to fit, terminator included: a buffer of 260 takes 259 characters.
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

void ShowRowCount(HWND table, std::size_t count) {
    ListView_SetItemCountEx(table, static_cast<int>(count), 0);
    InvalidateRect(table, nullptr, TRUE);
}

void ShowRowChanged(HWND table, std::size_t count, std::size_t row) {
    // The flags keep the scroll position and the other rows' pixels; only the changed row is
    // redrawn below.
    if (static_cast<std::size_t>(ListView_GetItemCount(table)) != count) {
        ListView_SetItemCountEx(table, static_cast<int>(count), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    }
    ListView_RedrawItems(table, static_cast<int>(row), static_cast<int>(row));
}

std::optional<std::size_t> CurrentRow(HWND table) {
    const int focused = ListView_GetNextItem(table, -1, LVNI_FOCUSED);
    // The focused row wins; a selected one counts only when none has the focus.
    const int row = focused >= 0 ? focused : ListView_GetNextItem(table, -1, LVNI_SELECTED);
    if (row < 0) return std::nullopt;
    return static_cast<std::size_t>(row);
}

void MakeCurrent(HWND table, std::size_t row) {
    const int item = static_cast<int>(row);
    // Index -1 addresses all items, so earlier selections are cleared before the one row is
    // selected.
    ListView_SetItemState(table, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(table, item, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ListView_EnsureVisible(table, item, FALSE);
}

RECT RowOnScreen(HWND table, std::size_t row) {
    RECT place{};
    place.left = LVIR_BOUNDS;
    ListView_GetItemRect(table, static_cast<int>(row), &place, LVIR_BOUNDS);
    // Two points, because the rectangle's both corners need converting to screen coordinates.
    MapWindowPoints(table, HWND_DESKTOP, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

}  // namespace ostrel::windows
