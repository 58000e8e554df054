/*
 * Implements the copy-on-write question list. Every change goes through ownList, which gives this
 * list its own vector of pointers before touching it, and non-const operator[] also copies a
 * single question that is still shared. The constructors and append of a vector put each question
 * in a fresh allocation. Appending another list and move keep the existing pointers, so those
 * questions stay shared with other lists. Equality first checks for the very same vector, then
 * compares question by question.
 */
#include "app/model/question_list.h"

#include <algorithm>
#include <utility>

namespace orvanta {

// On a new list, append creates the vector through ownList and moves each question into its own
// allocation.
QuestionList::QuestionList(std::vector<Question>&& questions) {
    append(std::move(questions));
}

QuestionList::QuestionList(const std::vector<Question>& questions)
    : QuestionList(std::vector<Question>(questions)) {}

QuestionList::QuestionList(std::initializer_list<Question> questions) {
    // items_ starts null here, so ownList creates the vector.
    std::vector<Item>& list = ownList();
    list.reserve(questions.size());
    for (const Question& question : questions) {
        list.push_back(std::make_shared<Question>(question));
    }
}

// The list of pointers becomes this list's own before anything in it changes.
// A count of one cannot rise behind our back: only copies of this very list
// share it, and no other thread may copy it while it is being changed.
std::vector<QuestionList::Item>& QuestionList::ownList() {
    // A null vector means a default-built or cleared list; size() reads it as zero.
    if (!items_) {
        items_ = std::make_shared<std::vector<Item>>();
    } else if (items_.use_count() > 1) {
        // Only the pointers are copied; the questions stay shared until operator[] copies one.
        items_ = std::make_shared<std::vector<Item>>(*items_);
    }
    return *items_;
}

Question& QuestionList::operator[](std::size_t index) {
    Item& item = ownList()[index];
    // A count above one means another list, or a holder from shared(), still sees this question.
    // After B = A, editing A[2] gives A a new vector and a new question 2, and B keeps the old
    // ones.
    if (item.use_count() > 1) {
        item = std::make_shared<Question>(*item);
    }
    return *item;
}

void QuestionList::reserve(std::size_t count) {
    ownList().reserve(count);
}

void QuestionList::resize(std::size_t count) {
    std::vector<Item>& list = ownList();
    // Dropped pointers release their questions only where no other list still shares them.
    if (count < list.size()) {
        list.resize(count);
    }
    // Each added slot gets its own default Question, so the new slots share nothing.
    while (list.size() < count) {
        list.push_back(std::make_shared<Question>());
    }
}

void QuestionList::push_back(Question question) {
    ownList().push_back(std::make_shared<Question>(std::move(question)));
}

void QuestionList::insert(std::size_t index, Question question) {
    std::vector<Item>& list = ownList();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index),
                std::make_shared<Question>(std::move(question)));
}

void QuestionList::append(const QuestionList& more) {
    if (more.empty()) {
        return;
    }
    // An empty list takes the other's vector outright in O(1); the count is then two, so the next
    // change on either side copies it.
    if (empty()) {
        items_ = more.items_;
        return;
    }
    std::vector<Item>& list = ownList();
    // Pointers are copied, so the appended questions stay shared with `more`.
    list.insert(list.end(), more.items_->begin(), more.items_->end());
}

void QuestionList::append(std::vector<Question>&& more) {
    std::vector<Item>& list = ownList();
    list.reserve(list.size() + more.size());
    for (Question& question : more) {
        list.push_back(std::make_shared<Question>(std::move(question)));
    }
}

void QuestionList::erase(std::size_t index) {
    std::vector<Item>& list = ownList();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

void QuestionList::erase(const std::vector<std::size_t>& indexes) {
    std::vector<Item>& list = ownList();
    // kept is the write position and next the next index to drop; only indexes[next] is checked,
    // hence the ascending order. With five items and {1, 3}, items 0, 2 and 4 move to 0, 1 and 2,
    // and the list is cut to 3.
    std::size_t kept = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            ++next;
            continue;
        }
        list[kept++] = std::move(list[i]);
    }
    list.resize(kept);
}

void QuestionList::move(std::size_t from, std::size_t to) {
    std::vector<Item>& list = ownList();
    const auto begin = list.begin();
    // Forward move rotates [from, to] left by one: from 1 to 3 turns a,b,c,d into a,c,d,b.
    if (from < to) {
        std::rotate(begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from) + 1,
                    begin + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        // Backward move rotates [to, from] right by one: from 3 to 1 turns a,b,c,d into a,d,b,c.
        std::rotate(begin + static_cast<std::ptrdiff_t>(to),
                    begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

void QuestionList::set(std::size_t index, Question question) {
    // Only the pointer is replaced; the old question lives on in any list that shares it.
    ownList()[index] = std::make_shared<Question>(std::move(question));
}

bool QuestionList::operator==(const QuestionList& other) const {
    // Same vector, or both null, is equal without looking at any question.
    if (items_ == other.items_) {
        return true;
    }
    // The four-iterator form also requires equal sizes; the address check skips the deep compare
    // for shared questions.
    return std::equal(begin(), end(), other.begin(), other.end(),
                      [](const Question& a, const Question& b) { return &a == &b || a == b; });
}

} // namespace orvanta
