#include "app/results_model.h"

#include "app/core_text.h"

namespace ostrel::app {

ResultsModel::ResultsModel(const session::ResultsList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

// A list replaced by as many rows (the same plan, a new heading) is told as a change of every
// row, so that a view keeps its current row and where it was scrolled to.
void ResultsModel::reset() {
    const int rows = static_cast<int>(list_.rows().size());
    if (rows == shown_) {
        if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    shown_ = rows;
    endResetModel();
}

void ResultsModel::rowChanged(std::size_t row) {
    const int changed = static_cast<int>(row);
    if (changed >= shown_) {
        beginInsertRows({}, shown_, changed);
        shown_ = changed + 1;
        endInsertRows();
        return;
    }
    emit dataChanged(index(changed, 0), index(changed, columnCount() - 1));
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(session::ResultsList::Columns().size());
}

// A cell too narrow for its text shows it whole in its tooltip.
QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const session::ResultRow& row = list_.rows()[static_cast<std::size_t>(index.row())];
    return FromCore(session::ResultsList::Cell(row, static_cast<std::size_t>(index.column())));
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const auto columns = session::ResultsList::Columns();
    if (section < 0 || static_cast<std::size_t>(section) >= columns.size()) return {};
    return FromCore(columns[static_cast<std::size_t>(section)]);
}

}  // namespace ostrel::app
