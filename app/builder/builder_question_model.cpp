/*
 * Keeps a list model in step with exam snapshots. Each follow call receives the new snapshot and
 * the change that made it. When that change can be expressed as a single insert, remove, move or
 * data change of the rows the views know (rows_), the model emits just that; anything else resets
 * the model. While visible_ holds a search result, followFiltered shifts that ascending place list
 * to match the new exam instead. placeOf and rowOf translate between view rows and exam places.
 */
#include "app/builder/builder_question_model.h"

#include "app/builder/builder_rows.h"
#include "app/document/exam_document.h"

#include <algorithm>
#include <climits>

namespace orvanta {

namespace {

// Qt counts rows as int, so a count beyond INT_MAX is capped there rather than wrapped to a
// negative number.
int clampedCount(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

int clampedRow(std::size_t row) {
    return static_cast<int>(std::min<std::size_t>(row, INT_MAX));
}

} // namespace

BuilderQuestionModel::BuilderQuestionModel(ExamSnapshot exam, QObject* parent)
    : QAbstractListModel(parent), exam_(std::move(exam)),
      rows_(clampedCount(exam_->questions.size())) {}

int BuilderQuestionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

// A negative row and a row past the listed places both map to questions.size(), a place no
// question has, which callers treat as no question.
std::size_t BuilderQuestionModel::placeOf(int row) const {
    if (row < 0) {
        return exam_->questions.size();
    }
    const auto r = static_cast<std::size_t>(row);
    if (!visible_) {
        return r;
    }
    return r < visible_->size() ? (*visible_)[r] : exam_->questions.size();
}

int BuilderQuestionModel::rowOf(std::size_t place) const {
    if (place >= exam_->questions.size()) {
        return -1;
    }
    if (!visible_) {
        return clampedRow(place);
    }
    // visible_ is kept ascending, so a binary search finds the row; a place the search did not
    // list yields -1.
    const auto at = std::lower_bound(visible_->begin(), visible_->end(), place);
    return at != visible_->end() && *at == place ? clampedRow(at - visible_->begin()) : -1;
}

QVariant BuilderQuestionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // A row past the listed places comes back as the end place, so this check keeps data from
    // indexing past the questions.
    const std::size_t place = placeOf(index.row());
    if (place >= exam_->questions.size()) {
        return {};
    }
    const Question& question = exam_->questions[place];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(question.text);
    case BadgeRole:
        return QVariant::fromValue<qint64>(builderBadgeNumber(question, place));
    case DetailRole:
        return QString::fromStdString(builderRowDetail(question));
    default:
        return {};
    }
}

bool BuilderQuestionModel::showOnly(const ExamSnapshot& exam,
                                    std::optional<std::vector<std::size_t>> places) {
    // A result computed on another version is refused, so the caller can run the search again on
    // the version the model holds now.
    if (exam != exam_) {
        return false;
    }
    beginResetModel();
    visible_ = std::move(places);
    rows_ = clampedCount(visible_ ? visible_->size() : exam_->questions.size());
    endResetModel();
    return true;
}

void BuilderQuestionModel::follow(ExamSnapshot next, const ExamChange& change) {
    if (visible_) {
        followFiltered(std::move(next), change);
        return;
    }
    using Kind = ExamChange::Kind;
    const auto rows = static_cast<std::size_t>(rows_);
    // These checks require the new snapshot to differ from what the views know by exactly the one
    // row the change names. With 5 rows, an insert at 4 or 5 passes; if the size jumped to 7, the
    // change falls through to reload.
    const bool oneMore = next->questions.size() == rows + 1;
    const bool oneLess = next->questions.size() + 1 == rows;
    const int row = clampedRow(change.index);
    if (change.kind == Kind::QuestionInserted && oneMore && change.index <= rows) {
        // The new snapshot is swapped in between begin and end, so views read the old rows before
        // and the new rows after.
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
    } else if (change.kind == Kind::QuestionMoved && next->questions.size() == rows &&
               change.index < rows && change.from < rows) {
        const int from = clampedRow(change.from);
        // Qt names the row the moved one goes before, in the list as it was.
        const int before = change.from < change.index ? row + 1 : row;
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), before);
        exam_ = std::move(next);
        endMoveRows();
        // The rows between show new positions in their badges.
        emit dataChanged(this->index(std::min(from, row)), this->index(std::max(from, row)));
    } else if (change.kind == Kind::TitleChanged || change.kind == Kind::SettingsChanged) {
        // Nothing a row shows.
        exam_ = std::move(next);
    } else {
        // Any other kind, or a size that does not fit the change, resets the whole list.
        reload(std::move(next));
    }
}

// The listed places follow the change; the rows between keep their order.
void BuilderQuestionModel::followFiltered(ExamSnapshot next, const ExamChange& change) {
    using Kind = ExamChange::Kind;
    std::vector<std::size_t>& places = *visible_;
    const std::size_t before = exam_->questions.size();
    const std::size_t after = next->questions.size();
    // at is the first listed place at or after the changed index, and row is where that place is
    // or would be shown.
    const auto at = std::lower_bound(places.begin(), places.end(), change.index);
    const int row = clampedRow(at - places.begin());
    const bool listed = at != places.end() && *at == change.index;
    // The new question is listed at row whether it matches or not, and every listed place after it
    // shifts up. With places {2,5,9} and an insert at 5, row is 1 and the places become
    // {2,5,6,10}.
    if (change.kind == Kind::QuestionInserted && after == before + 1 && change.index < after) {
        beginInsertRows(QModelIndex(), row, row);
        exam_ = std::move(next);
        for (auto it = at; it != places.end(); ++it) {
            ++*it;
        }
        places.insert(places.begin() + row, change.index);
        ++rows_;
        endInsertRows();
    } else if (change.kind == Kind::QuestionRemoved && after + 1 == before &&
               change.index < before) {
        // The row goes away only if the removed question was listed, but the later places always
        // shift down by one.
        if (listed) {
            beginRemoveRows(QModelIndex(), row, row);
        }
        exam_ = std::move(next);
        auto rest = listed ? places.erase(at) : at;
        for (auto it = rest; it != places.end(); ++it) {
            --*it;
        }
        if (listed) {
            --rows_;
            endRemoveRows();
        }
        // Badges taken from positions may change in any shown row after the removed place, so
        // every row is reported changed.
        if (rows_ > 0) {
            emit dataChanged(this->index(0), this->index(rows_ - 1));
        }
    } else if (change.kind == Kind::QuestionReplaced && after == before && change.index < after) {
        exam_ = std::move(next);
        if (listed) {
            emit dataChanged(this->index(row), this->index(row));
        }
    } else if (change.kind == Kind::QuestionMoved && after == before && change.index < after &&
               change.from < after) {
        const std::size_t from = change.from;
        const std::size_t to = change.index;
        // Maps a place before the move to its place after. For a move from 1 to 4, place 1 becomes
        // 4 and places 2 to 4 become 1 to 3; places outside that span stay.
        const auto moved = [from, to](std::size_t place) {
            if (place == from) {
                return to;
            }
            if (from < to && place > from && place <= to) {
                return place - 1;
            }
            if (to < from && place >= to && place < from) {
                return place + 1;
            }
            return place;
        };
        // Taken before the list changes; -1 when the moved question is not listed, in which case
        // only the places shift and no row moves.
        const int oldRow = rowOf(from);
        std::vector<std::size_t> nextPlaces;
        nextPlaces.reserve(places.size());
        for (std::size_t place : places) {
            nextPlaces.push_back(moved(place));
        }
        // The moved place may jump over others, so the list is sorted again and the moved
        // question's new row is found by binary search for `to`.
        std::sort(nextPlaces.begin(), nextPlaces.end());
        const int newRow =
            oldRow < 0 ? -1
                       : clampedRow(std::lower_bound(nextPlaces.begin(), nextPlaces.end(), to) -
                                    nextPlaces.begin());
        const bool rowMoves = oldRow >= 0 && newRow != oldRow;
        if (rowMoves) {
            // Qt wants the old-list row the moved one goes before, hence one past newRow when
            // moving down.
            beginMoveRows(QModelIndex(), oldRow, oldRow, QModelIndex(),
                          newRow > oldRow ? newRow + 1 : newRow);
        }
        exam_ = std::move(next);
        places = std::move(nextPlaces);
        if (rowMoves) {
            endMoveRows();
        }
        if (rows_ > 0) {
            emit dataChanged(this->index(0), this->index(rows_ - 1));
        }
    } else if (change.kind == Kind::TitleChanged || change.kind == Kind::SettingsChanged) {
        exam_ = std::move(next);
    } else {
        // A new exam: nothing is listed until the search has run on it.
        beginResetModel();
        exam_ = std::move(next);
        places.clear();
        rows_ = 0;
        endResetModel();
        emit searchOutdated();
    }
}

// Only the unfiltered branch of follow reaches this. A filtered model still empties its list here
// rather than listing every question.
void BuilderQuestionModel::reload(ExamSnapshot next) {
    beginResetModel();
    exam_ = std::move(next);
    rows_ = clampedCount(exam_->questions.size());
    if (visible_) {
        visible_->clear();
        rows_ = 0;
    }
    endResetModel();
}

} // namespace orvanta
