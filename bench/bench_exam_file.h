#pragma once

// An exam file read as the application reads one, for the benchmarks that start
// from a file on disk.

#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/platform/mapped_file.h"
#include "app/text/text_util.h"

#include <iostream>
#include <optional>
#include <string>

// The exam in `path`, or nothing after saying on stderr why it cannot be read.
inline std::optional<orvanta::Exam> readBenchExam(const char* path) {
    std::string error;
    const auto file = orvanta::MappedFile::open(path, &error);
    if (!file) {
        std::cerr << error << '\n';
        return std::nullopt;
    }
    std::string decoded;
    return orvanta::parseExamDocument(orvanta::text::utf8View(file->bytes(), decoded));
}
