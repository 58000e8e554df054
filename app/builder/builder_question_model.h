#pragma once

#include "app/model/exam.h"

#include <QAbstractListModel>

#include <cstddef>
#include <optional>
#include <vector>

namespace orvanta {

struct ExamChange;

// The exam's questions as list rows, read from the version of the exam the
// model holds as they are painted. Each change of the document hands the model
// the new version and names the one row that changed, so a list of thousands
// never reloads as a whole.
//
// While a search is shown the rows are only the questions it found, in list
// order; changes made meanwhile are followed on those rows, and a question
// added meanwhile is listed whether it matches or not, so that it can be seen.
class BuilderQuestionModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        BadgeRole = Qt::UserRole + 1, // qint64: the number in the row's badge
        DetailRole,                   // QString: "SINGLE • 4 choices • Correct: B"
    };

    explicit BuilderQuestionModel(ExamSnapshot exam, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole gives the question text as written.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Takes `next`, the version that `change` made.
    void follow(ExamSnapshot next, const ExamChange& change);

    // Lists only the questions at `places` (ascending) of `exam`, the version
    // the search ran on; nothing lists every question. False, changing
    // nothing, when the model has moved on from that version.
    bool showOnly(const ExamSnapshot& exam, std::optional<std::vector<std::size_t>> places);
    bool filtered() const { return visible_.has_value(); }
    const ExamSnapshot& exam() const { return exam_; }

    // A row's place in the exam (past the end for no row), and back: -1 when
    // the question is not listed.
    std::size_t placeOf(int row) const;
    int rowOf(std::size_t place) const;

signals:
    // The exam was replaced while a search was shown: the search must run again.
    void searchOutdated();

private:
    void reload(ExamSnapshot next);
    void followFiltered(ExamSnapshot next, const ExamChange& change);

    ExamSnapshot exam_;
    // The rows the views know of.
    int rows_;
    // The places of the listed questions while a search is shown.
    std::optional<std::vector<std::size_t>> visible_;
};

} // namespace orvanta
