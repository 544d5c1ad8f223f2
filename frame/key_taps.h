#pragma once
// The keyboard as a second way to play: each key taps the shown control it stands for, so it passes the
// same guards as that tap (fades, popups, the arrows' lockout, scripted sequences, the tap guards).
//   Escape        the open popup's close (or no) button, else the open close-up's close button; the
//                 hint screen's back button; nothing else
//   Left Right Down   the room arrows
//   1 … 6         the bag slots
//   Space Return  the text area (dismisses the text)
//   M             the title's sound switch
namespace sixrooms::frame {

void BindKeys();

}  // namespace sixrooms::frame
