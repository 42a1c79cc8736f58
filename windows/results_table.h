#pragma once

#include <cstddef>
#include <optional>

#include <windows.h>

#include <commctrl.h>

#include "session/results_list.h"

// The results list's table: a list view in report mode that holds no text of its own (owner
// data), asking the window for each cell it draws, so a day of thousands of lines costs it nothing.
namespace ostrel::windows {

// Gives the table its columns, at widths in the dialog's units, and full-row selection.
void SetUpResultsTable(HWND table, HWND dialog);

// Answers the table's request for a cell's text.
void FillCell(NMLVDISPINFOW& request, const session::ResultsList& results);

// The table has count rows; the rows it showed before are drawn again.
void ShowRowCount(HWND table, std::size_t count);
// The table has count rows, the last one added or row changed; only that row is drawn again.
void ShowRowChanged(HWND table, std::size_t count, std::size_t row);

// The row with the focus, the one the keyboard acts on; nothing in an empty table.
std::optional<std::size_t> CurrentRow(HWND table);
// Selects row, gives it the focus and scrolls it into view.
void MakeCurrent(HWND table, std::size_t row);
// The place of row on the screen.
RECT RowOnScreen(HWND table, std::size_t row);

}  // namespace ostrel::windows
