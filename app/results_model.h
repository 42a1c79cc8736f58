#pragma once

#include <cstddef>

#include <QAbstractTableModel>

#include "session/results_list.h"

namespace ostrel::app {

// The results list of the export session as a table: one row per line, pair or file left out,
// in the list's columns. It reads the list, which the session keeps; the window tells it when the
// list changed.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultsModel(const session::ResultsList& list, QObject* parent = nullptr);

    // The list's rows were replaced, or its heading changed.
    void reset();
    // A row was added (row is the number of rows shown so far) or changed.
    void rowChanged(std::size_t row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const session::ResultsList& list_;
    // The rows the views have been told of: the list has grown already when it says so.
    int shown_ = 0;
};

}  // namespace ostrel::app
