// text_layout.cpp -- word wrapping over colour runs.
#include "engine/render/text_layout.h"

#include <SDL_ttf.h>

#include "engine/render/rich_text.h"

namespace engine {

namespace {

// Cuts coloured runs into words, stretches of blanks and newlines, then fills lines greedily and
// rebuilds each finished line from its tokens. LayoutText drives the work: Tokenize splits the
// runs, Measure sizes each token for the wrap test, and BuildLine merges and measures a line once
// its end is known. Token widths only decide where lines break; the widths reported in the layout
// come from the merged pieces.
enum class TokenKind { Word, Space, Newline };

struct Token {
    TokenKind kind;
    std::string text;
    Color color;
};

// A token stays within one run, so a word that changes colour midway becomes two Word tokens and a
// wrap can fall between them. For example, "a  b\nc" gives a word, one two-blank space, a word, a
// newline and a word.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            char c = run.text[i];
            if (c == '\n') {
                tokens.push_back({TokenKind::Newline, "\n", run.color});
                ++i;
                continue;
            }
            bool space = c == ' ' || c == '\t';
            std::size_t j = i;
            while (j < run.text.size() && run.text[j] != '\n' &&
                   ((run.text[j] == ' ' || run.text[j] == '\t') == space)) {
                ++j;
            }
            tokens.push_back(
                {space ? TokenKind::Space : TokenKind::Word, run.text.substr(i, j - i), run.color});
            i = j;
        }
    }
    return tokens;
}

float Measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    // SDL_ttf returns nonzero on failure; text it cannot size counts as zero wide and layout goes
    // on.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0.0f;
    return static_cast<float>(w);
}

// Merges the line's tokens into pieces of one colour and measures them whole, so
// kerning inside a piece is the font's own.
TextLine BuildLine(const std::vector<Token>& tokens, TTF_Font* font) {
    TextLine line;
    std::size_t end = tokens.size();
    while (end > 0 && tokens[end - 1].kind == TokenKind::Space)
        --end;  // no trailing spaces
    for (std::size_t i = 0; i < end; ++i) {
        if (!line.pieces.empty() && line.pieces.back().color == tokens[i].color) {
            line.pieces.back().text += tokens[i].text;
        } else {
            line.pieces.push_back({tokens[i].text, tokens[i].color, 0.0f, 0.0f});
        }
    }
    float x = 0.0f;
    for (TextPiece& p : line.pieces) {
        p.x = x;
        p.width = Measure(font, p.text);
        x += p.width;
    }
    line.width = x;
    return line;
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextStyle& style, float wrapWidth,
                      FontLibrary& fonts) {
    TextLayout layout;
    TTF_Font* font = fonts.Get(style.font, style.bold, style.pixelSize);
    if (font == nullptr || text.empty())
        return layout;
    std::vector<TextRun> runs = style.richText
                                    ? ParseRichText(text, style.color)
                                    : std::vector<TextRun>{{std::string(text), style.color, false}};
    std::vector<Token> tokens = Tokenize(runs);
    bool wrap = style.wrap && wrapWidth > 0.0f;

    std::vector<Token> current;
    float currentWidth = 0.0f;
    bool wrapped = false;  // the line was started by wrapping, not by "\n"
    auto flush = [&](bool byWrap) {
        layout.lines.push_back(BuildLine(current, font));
        current.clear();
        currentWidth = 0.0f;
        wrapped = byWrap;
    };
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Newline) {
            flush(false);
            continue;
        }
        float w = Measure(font, token.text);
        // With a wrap width of 100 and 70 already used, a 40 wide word moves down, while a 30 wide
        // one still fits. A word wider than the box stays whole on its own line, since an empty
        // line is not flushed.
        if (wrap && token.kind == TokenKind::Word && !current.empty() &&
            currentWidth + w > wrapWidth) {
            flush(true);
        }
        if (current.empty() && token.kind == TokenKind::Space && wrapped) {
            continue;  // a wrapped line does not start with the space it broke at
        }
        current.push_back(token);
        currentWidth += w;
    }
    // The last line has no newline to close it. Text ending in "\n" therefore gains an empty last
    // line, which counts towards the height.
    flush(false);

    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
    for (const TextLine& line : layout.lines)
        layout.width = std::max(layout.width, line.width);
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    return layout;
}

}  // namespace engine
