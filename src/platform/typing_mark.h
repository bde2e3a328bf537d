// The mark of a box whose text the player typed. The player's edit sets it,
// and what the window rewrites while the box handles the player's input
// keeps it (a number held within its range, a half-typed goal, a message cut
// to its lines): that text is still the player's. Any other text the window
// puts there takes it away, the same text too: the box filled for its
// object, a value taken and shown as stored. The focus plays no part: a box
// the player only entered holds the window's text. The text boxes and combo
// boxes of controls.h keep one.
#pragma once

class QEvent;
class QWidget;

namespace vk::platform {

// A box that keeps the mark.
class TypingBox {
public:
    virtual ~TypingBox() = default;

    // Whether the box's text is the player's.
    bool TextTyped() const;
    // The box's text is the player's again (put back after the window
    // showed its object again).
    void MarkTextTyped();

protected:
    // Held while the box handles an event: when it is the player's input (a
    // key, an input method's text, a click, a drop, the box's context menu),
    // every change of the text meanwhile is typing.
    class Handling {
    public:
        Handling(TypingBox& box, const QEvent& event);
        ~Handling();
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

    private:
        TypingBox& box_;
        bool input_;
    };

    // To be called on every change of the text.
    void TextChanged();

    // The modified flag of the box's line, which Qt clears whenever a text
    // is put there whole, the same text too, without raising its change. A
    // box of several lines raises its change for every text put there, and
    // keeps none (true).
    virtual bool LineModified() const = 0;
    virtual void SetLineModified() = 0;

private:
    int input_ = 0;  // events of the player's input being handled (nested)
    bool changedByInput_ = false;
    bool typed_ = false;
};

// Whether the box holds text the player typed: a TypingBox by its mark (the
// line of a combo box by the combo's); any other line or text box when Qt
// counts it modified.
bool HoldsTypedText(const QWidget& box);
// Marks the box's text as the player's.
void MarkTypedText(QWidget& box);

}  // namespace vk::platform
