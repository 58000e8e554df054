#pragma once

#include "app/model/exam.h"

#include <QAbstractListModel>

namespace orvanta {

struct ExamChange;

// The exam's questions as list rows, read from the version of the exam the
// model holds as they are painted. Each change of the document hands the model
// the new version and names the one row that changed, so a list of thousands
// never reloads as a whole.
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

private:
    void reload(ExamSnapshot next);

    ExamSnapshot exam_;
    // The rows the views know of.
    int rows_;
};

} // namespace orvanta
