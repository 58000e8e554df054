#pragma once

#include "app/model/result_record.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// CSV for spreadsheet programs: UTF-8 with a byte order mark (without it some
// read the bytes in the system's code page), RFC 4180 quoting, CRLF line ends,
// a header row.
//
// A text field that begins with =, +, -, @, a tab or a carriage return gets an
// apostrophe in front, so a spreadsheet shows it as text instead of running it
// as a formula (user names and titles come from users). Whole numbers are
// written as they are.

// The CSV of records given one at a time, so that a long list never has to be in
// memory at once: take() hands over what was written since the last call.
class ResultsCsv {
public:
    enum class Rows {
        Attempts, // one row per attempt
        Answers,  // one row per question of every attempt
    };
    explicit ResultsCsv(Rows rows);
    ~ResultsCsv();

    void add(const ResultRecord& record);
    std::string take();

private:
    struct Writer;
    Rows rows_;
    std::unique_ptr<Writer> csv_;
};

// One row per attempt: username, candidate, exam title, timestamp, score,
// total, percent, passed.
std::string attemptsCsv(const std::vector<ResultRecord>& records);

// One row per question of every attempt: username, candidate, exam title,
// timestamp, question (the exam's number), type, correct, selected, correct
// answer. Detail lines that are no JSON object are left out.
std::string detailsCsv(const std::vector<ResultRecord>& records);

// One text field, guarded and quoted as above.
std::string csvTextField(std::string_view text);

} // namespace orvanta
