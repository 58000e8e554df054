#include "app/builder/builder_question_model.h"

#include "app/builder/builder_rows.h"
#include "app/model/exam.h"

#include <algorithm>
#include <climits>

namespace orvanta {

namespace {

int clampedCount(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

} // namespace

BuilderQuestionModel::BuilderQuestionModel(const Exam& exam, QObject* parent)
    : QAbstractListModel(parent), exam_(exam), rows_(clampedCount(exam.questions.size())) {}

int BuilderQuestionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant BuilderQuestionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= exam_.questions.size()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const Question& question = exam_.questions[row];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(question.text);
    case BadgeRole:
        return QVariant::fromValue<qint64>(builderBadgeNumber(question, row));
    case DetailRole:
        return QString::fromStdString(builderRowDetail(question));
    default:
        return {};
    }
}

void BuilderQuestionModel::questionInserted(std::size_t index) {
    if (index > static_cast<std::size_t>(rows_)) {
        reload();
        return;
    }
    const int row = static_cast<int>(index);
    beginInsertRows(QModelIndex(), row, row);
    ++rows_;
    endInsertRows();
}

void BuilderQuestionModel::questionReplaced(std::size_t index) {
    if (index >= static_cast<std::size_t>(rows_)) {
        return;
    }
    const QModelIndex changed = this->index(static_cast<int>(index));
    emit dataChanged(changed, changed);
}

void BuilderQuestionModel::questionRemoved(std::size_t index) {
    if (index >= static_cast<std::size_t>(rows_)) {
        reload();
        return;
    }
    const int row = static_cast<int>(index);
    beginRemoveRows(QModelIndex(), row, row);
    --rows_;
    endRemoveRows();
}

void BuilderQuestionModel::reload() {
    beginResetModel();
    rows_ = clampedCount(exam_.questions.size());
    endResetModel();
}

} // namespace orvanta
