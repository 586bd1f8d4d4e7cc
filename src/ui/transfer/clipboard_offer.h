#pragma once

#include <chrono>

namespace vantrel {

// How long the panel menu waits for the clipboard's owner to say what it
// offers.
constexpr std::chrono::milliseconds kClipboardAnswerWait{500};

// Whether a paste can give the portrait a picture (holdsPortraitPicture of
// what the clipboard holds), asked without waiting long for the clipboard's
// owner. On X11 the toolkit waits 5 s for each answer, and asks more than
// once, so an owner that never answers would freeze the window: there the
// owner of another program is asked on a connection of this program's own
// for its types, and for its file list when it offers one, all answers
// within the wait given; an owner that does not answer in time offers
// nothing. Elsewhere, and while this program owns the clipboard, the
// toolkit's data is at hand.
bool clipboardHoldsPortraitPicture(std::chrono::milliseconds wait = kClipboardAnswerWait);

} // namespace vantrel
