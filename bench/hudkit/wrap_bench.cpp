// wrap_bench.cpp - wrapping a 2,000-byte text with hyphenation (wrapText, as
// the text panel does) against the plainest greedy wrap: the same widths,
// breaking only at blanks. Side by side in short blocks (side_by_side.h).
#include "../mapscript_common/ratio_reporter.h"
#include "../mapscript_common/side_by_side.h"

#include "panels/text_wrap.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int panel_width = 300;
constexpr size_t text_bytes = 2000;

// Latin and Windows-1251 words with punctuation, as the kit's texts run.
std::string sample_text() {
    const char *words[] = {"The",   "gate",  "opens", "only",  "for",   "those",   "who",  "know",
                           "the",   "code,", "and",   "the",   "code",  "changes", "with", "every",
                           "moon.", "\xec\xee\xeb\xee\xea\xee", "\xef\xf0\xe8\xe2\xe5\xf2", "\xe4\xe2\xe5\xf0\xfc",
                           "extraordinarily", "interconnected"};
    std::string text;
    // The newline falls after every 17th word while the list has 22, so successive lines start at
    // different words and paragraphs vary in width.
    for (size_t i = 0; text.size() < text_bytes; ++i) {
        text += words[i % std::size(words)];
        text += i % 17 == 16 ? '\n' : ' ';
    }
    // The loop stops at or past the limit, so this only ever shortens; the last word may be cut in
    // the middle.
    text.resize(text_bytes);
    return text;
}

void widths_of(hudkit::CharWidths &widths) {
    // Widths run from 5 to 8 and depend only on the byte: a blank (32) gets 5, 'e' (101) gets 6.
    for (int c = 0; c < 256; ++c)
        widths[c] = c == 0 ? 0 : 5 + c % 4;
}

// Greedy: a line break replaces the blank before a word that would not fit.
void greedy_wrap(std::string &text, int width, const hudkit::CharWidths &widths) {
    int line = 0;
    size_t last_blank = std::string::npos;
    int since_blank = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes from 0x80 up, as in the Cyrillic words, would be negative indexes where char is
        // signed.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            line = 0;
            last_blank = std::string::npos;
            continue;
        }
        if (c == ' ') {
            last_blank = i;
            since_blank = 0;
        } else {
            since_blank += widths[c];
        }
        line += widths[c];
        // With width 300, line at 296 and since_blank at 20, a character 6 wide makes them 302 and
        // 26: the last blank becomes the break and the new line starts at 26. A word wider than
        // the line has no blank to give up and runs over.
        if (line >= width && last_blank != std::string::npos) {
            text[last_blank] = '\n';
            line = since_blank;
            last_blank = std::string::npos;
        }
    }
}

void BM_Wrap(benchmark::State &state) {
    const std::string text = sample_text();
    hudkit::CharWidths widths;
    widths_of(widths);
    std::vector<char> buffer(hudkit::wrapped_capacity(text.size()));
    // Kept outside the timed call, so later assignments reuse its storage instead of allocating.
    std::string greedy;
    bench_ratio::side_by_side(state, bench_ratio::side{8, [&] {
                                                           // Both sides start each of their 8 calls per block
                                                           // from the unwrapped text, as wrapping happens in
                                                           // place; the copy is therefore part of both times.
                                                           std::copy(text.begin(), text.end(), buffer.begin());
                                                           hudkit::wrapText(buffer.data(), static_cast<int>(text.size()),
                                                                            panel_width, widths);
                                                           benchmark::DoNotOptimize(buffer.data());
                                                       }},
                              bench_ratio::side{8, [&] {
                                                    greedy = text;
                                                    greedy_wrap(greedy, panel_width, widths);
                                                    benchmark::DoNotOptimize(greedy.data());
                                                }});
}
BENCHMARK(BM_Wrap);

} // namespace

int main(int argc, char **argv) {
    return bench_ratio::run_and_compare(argc, argv, {{"wrapText, 2,000 bytes / greedy wrap", "BM_Wrap"}},
                                        "ratios (wrapText / greedy wrap, CPU time; median of the runs [lowest, highest]):");
}
