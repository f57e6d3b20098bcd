#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Renderer.h"

namespace pf {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "Arial";  // drawn with Liberation Sans, Arial's metric twin
    double size = 12;
    std::uint32_t color = 0x000000;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    // A rim of this colour round the glyphs keeps a text readable over any backdrop.
    std::optional<std::uint32_t> outline;
};

// A text box: width and height set the box (as on the phone), not a scale.
class TextField : public DisplayObject {
public:
    TextField();
    TextField(double w, double h);

    const std::string& text() const { return _text; }
    void setText(const std::string& t);
    const TextFormat& format() const { return _fmt; }
    void setFormat(const TextFormat& f);
    void setWordWrap(bool w) {
        if (w != _wordWrap) markChanged();
        _wordWrap = w;
        _layoutDirty = true;
    }
    bool wordWrap() const { return _wordWrap; }
    bool selectable = false;

    void setWidth(double w) override;
    void setHeight(double h) override;
    double boxWidth() const { return _w; }
    double boxHeight() const { return _h; }
    double textWidth();
    double textHeight();
    // The lines as laid out; a centred line is centred on its glyphs, without the leading
    // blanks that once did the centring by hand.
    std::vector<std::string> lines();
    // Where line i's glyphs lie in the box (local units), leading blanks left out.
    Rect lineBounds(std::size_t i);

    Rect contentBounds() const override { return {0, 0, _w, _h}; }
    bool hitContent(double lx, double ly) const override { return contentBounds().contains(lx, ly); }
    std::size_t drawSignature() const override;

protected:
    void renderContent(RenderContext& rc, const Matrix& m, double alpha) override;

private:
    void layout(RenderContext* rc);
    Rect linePlace(std::size_t i) const;  // the whole line, blanks and all
    std::string _text;
    TextFormat _fmt;
    double _w = 100, _h = 100;
    bool _wordWrap = false;
    bool _layoutDirty = true;
    std::vector<std::string> _lines;
    std::vector<double> _lineW;
    double _lineH = 0;
    std::size_t _version = 1;
};

using TextFieldPtr = std::shared_ptr<TextField>;

// Measures text without a window (layout and tests).
void measureTextLine(const std::string& s, const TextFormat& f, double& w, double& h);

}  // namespace pf
