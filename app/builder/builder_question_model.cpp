#include "app/builder/builder_question_model.h"

#include "app/builder/builder_rows.h"
#include "app/document/exam_document.h"

#include <algorithm>
#include <climits>

namespace orvanta {

namespace {

int clampedCount(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

} // namespace

BuilderQuestionModel::BuilderQuestionModel(ExamSnapshot exam, QObject* parent)
    : QAbstractListModel(parent), exam_(std::move(exam)),
      rows_(clampedCount(exam_->questions.size())) {}

int BuilderQuestionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant BuilderQuestionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= exam_->questions.size()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const Question& question = exam_->questions[row];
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

void BuilderQuestionModel::follow(ExamSnapshot next, const ExamChange& change) {
    using Kind = ExamChange::Kind;
    const auto rows = static_cast<std::size_t>(rows_);
    const bool oneMore = next->questions.size() == rows + 1;
    const bool oneLess = next->questions.size() + 1 == rows;
    const int row = static_cast<int>(std::min<std::size_t>(change.index, INT_MAX));
    if (change.kind == Kind::QuestionInserted && oneMore && change.index <= rows) {
        beginInsertRows(QModelIndex(), row, row);
        exam_ = std::move(next);
        ++rows_;
        endInsertRows();
    } else if (change.kind == Kind::QuestionRemoved && oneLess && change.index < rows) {
        beginRemoveRows(QModelIndex(), row, row);
        exam_ = std::move(next);
        --rows_;
        endRemoveRows();
    } else if (change.kind == Kind::QuestionReplaced && next->questions.size() == rows &&
               change.index < rows) {
        exam_ = std::move(next);
        const QModelIndex changed = this->index(row);
        emit dataChanged(changed, changed);
    } else if (change.kind == Kind::TitleChanged || change.kind == Kind::SettingsChanged) {
        // Nothing a row shows.
        exam_ = std::move(next);
    } else {
        reload(std::move(next));
    }
}

void BuilderQuestionModel::reload(ExamSnapshot next) {
    beginResetModel();
    exam_ = std::move(next);
    rows_ = clampedCount(exam_->questions.size());
    endResetModel();
}

} // namespace orvanta
