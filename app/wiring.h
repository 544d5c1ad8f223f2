#pragma once
// The composition root's one list: each folder's behaviour catalog, and the stand-ins that take the
// outside world's place until a device puts in real ones (the window puts in its mixer, for one).
// The program and the unit tests wire the game through it.

namespace sixrooms::app {

// Registers every behaviour class of the platform and of each folder of the game under its class name,
// and puts fresh stand-ins in place: the banner, video and in-house ad networks, the share sheet, the
// analytics file, the push service (a requested video is watched to its reward), and the silent audio
// device as the default one; and binds the keyboard's keys to the taps they stand for.
void WireGame();

}  // namespace sixrooms::app
