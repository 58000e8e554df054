#pragma once

#include "app/model/question.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace orvanta {

// The questions of an exam, shared between versions of it. Copying a list is
// O(1): copies share the list and every question until one of them changes.
// A change copies the list of pointers once, and a question only when it is
// itself changed, so one edit of a big exam costs one question, not the exam.
//
// Reading works as on a vector of questions. Non-const access (operator[],
// the mutable iterators) first makes the question this list's own, as Qt's
// implicitly shared containers do; read through a const list where nothing
// is to change. A list is not to be changed from two threads at once; copies
// of it may be read and changed on any threads.
class QuestionList {
    using Item = std::shared_ptr<Question>;

public:
    using value_type = Question;
    using size_type = std::size_t;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Question;
        using difference_type = std::ptrdiff_t;
        using pointer = const Question*;
        using reference = const Question&;

        const_iterator() = default;
        explicit const_iterator(const Item* at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return a.at_ - b.at_;
        }
        friend auto operator<=>(const_iterator, const_iterator) = default;

    private:
        const Item* at_ = nullptr;
    };

    // Hands out each question for changing, made this list's own first.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Question;
        using difference_type = std::ptrdiff_t;
        using pointer = Question*;
        using reference = Question&;

        iterator() = default;
        iterator(QuestionList* list, std::size_t index) : list_(list), index_(index) {}
        reference operator*() const { return (*list_)[index_]; }
        pointer operator->() const { return &(*list_)[index_]; }
        iterator& operator++() { return ++index_, *this; }
        iterator operator++(int) { return iterator(list_, index_++); }
        friend bool operator==(const iterator& a, const iterator& b) {
            return a.index_ == b.index_;
        }

    private:
        QuestionList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    QuestionList() = default;
    QuestionList(std::vector<Question>&& questions);
    QuestionList(const std::vector<Question>& questions);
    QuestionList(std::initializer_list<Question> questions);

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }

    const Question& operator[](std::size_t index) const { return *(*items_)[index]; }
    Question& operator[](std::size_t index);
    const Question& at(std::size_t index) const { return *items_->at(index); }
    const Question& front() const { return (*this)[0]; }
    const Question& back() const { return (*this)[size() - 1]; }

    const_iterator begin() const { return const_iterator(items_ ? items_->data() : nullptr); }
    const_iterator end() const { return begin() + static_cast<std::ptrdiff_t>(size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }

    // The question at `index` as it is shared; its address is its identity.
    std::shared_ptr<const Question> shared(std::size_t index) const { return (*items_)[index]; }

    void reserve(std::size_t count);
    void clear() { items_.reset(); }
    // Adds empty questions or drops the last ones.
    void resize(std::size_t count);
    void push_back(Question question);
    void insert(std::size_t index, Question question);
    // Appends every question of `more`, sharing them.
    void append(const QuestionList& more);
    void append(std::vector<Question>&& more);
    void erase(std::size_t index);
    // Erases the questions at `indexes` (ascending, no repeats) in one pass.
    void erase(const std::vector<std::size_t>& indexes);
    // Takes the question at `from` out and puts it, still shared, at `to`.
    void move(std::size_t from, std::size_t to);
    // Puts `question` in place of the one at `index`.
    void set(std::size_t index, Question question);

    // The same questions in the same order, compared by value.
    bool operator==(const QuestionList& other) const;

private:
    std::vector<Item>& ownList();

    std::shared_ptr<std::vector<Item>> items_;
};

} // namespace orvanta
