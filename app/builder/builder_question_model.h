#pragma once

#include <QAbstractListModel>

#include <cstddef>

namespace orvanta {

struct Exam;

// The exam's questions as list rows, read from the host's exam as they are
// painted. The host changes the exam; it then names the one row that changed
// here, so a list of thousands never reloads as a whole.
class BuilderQuestionModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        BadgeRole = Qt::UserRole + 1, // qint64: the number in the row's badge
        DetailRole,                   // QString: "SINGLE • 4 choices • Correct: B"
    };

    explicit BuilderQuestionModel(const Exam& exam, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole gives the question text as written.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The exam already has the change when these are called.
    void questionInserted(std::size_t index);
    void questionReplaced(std::size_t index);
    void questionRemoved(std::size_t index);
    // Follows any other change of the exam's questions.
    void reload();

private:
    const Exam& exam_;
    // The rows the views know of; differs from the exam only inside the calls above.
    int rows_;
};

} // namespace orvanta
