// How often the process holds the picture of a drag-and-drop question: a 3 MB
// picture (4 MB as Base64) with 20 regions, each region carrying the whole
// picture again as the files have it, read from its document and then edited
// 20 times the way the question editor does (working copy, new question,
// replaced in the exam document, one undo step each). Prints what the program
// holds on the heap after reading and after editing, in copies of the
// picture's text; every allocation is counted, so the figure does not depend
// on when the C library gives memory back.
//
//   picture_memory_bench

#include "app/builder/question_draft.h"
#include "app/document/exam_document.h"
#include "app/model/exam_file.h"
#include "app/text/base64.h"
#include "app/text/json_writer.h"

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace orvanta;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

long settledKilobytes() {
    malloc_trim(0);
    return residentKilobytes();
}

std::string documentText(const std::string& picture, int regions) {
    Json question = Json::object();
    question["qtype"] = "dragdrop";
    question["text"] = "Drag each device onto its layer";
    question["image_data"] = picture;
    question["sources"] = Json::array();
    question["targets"] = Json::array();
    for (int i = 1; i <= regions; ++i) {
        Json item = Json::object();
        item["label"] = (i % 2 == 0 ? "T" : "S") + std::to_string(i);
        item["coords"] = Json::array({i, i, i + 10, i + 10});
        item["parent_image_data"] = picture;
        question[i % 2 == 0 ? "targets" : "sources"].push_back(std::move(item));
    }
    Json document = Json::object();
    document["title"] = "Layers";
    document["questions"] = Json::array({std::move(question)});
    return toJsonText(document, JsonStyle::Compact);
}

} // namespace

int main() {
    std::vector<std::uint8_t> bytes(3'000'000);
    std::mt19937 random(7);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    const double pictureKb =
        static_cast<double>(base64Encode(bytes.data(), bytes.size()).size()) / 1024;
    long before = 0;
    long afterRead = 0;
    long afterEdits = 0;
    {
        std::string text = documentText(base64Encode(bytes.data(), bytes.size()), 20);
        before = settledKilobytes() - static_cast<long>(text.size() / 1024);
        ExamDocument document(parseExamDocument(text));
        std::string().swap(text);
        afterRead = settledKilobytes();
        for (int round = 1; round <= 20; ++round) {
            const Question& original = document.exam().questions[0];
            QuestionDraft draft = QuestionDraft::of(original);
            draft.text = "Drag each device onto its layer, take " + std::to_string(round);
            document.replaceQuestion(0, draft.toQuestion(original));
        }
        afterEdits = settledKilobytes();
        std::printf("undo steps kept: %zu\n", document.historySteps());
    }
    std::printf("picture as Base64: %.0f KB\n", pictureKb);
    std::printf("held after reading: %.2f copies of the picture\n",
                static_cast<double>(afterRead - before) / pictureKb);
    std::printf("held after 20 edits: %.2f copies of the picture\n",
                static_cast<double>(afterEdits - before) / pictureKb);
    return 0;
}
