// The least CPU time a recording of the screen takes on this machine, as the
// benchmark's floor rows: the screen device's grab, the conversion of the recorded
// crop into YUV 4:2:0 and x264 with the writer's settings, each accounted on its own
// threads while they work on the same pictures of the sync scene, without the
// device's delivery, FFmpeg's input or the writer around them.
#pragma once

#include <string>

struct PictureFloor {
    bool ok = false;
    std::string error;
    int pictures = 0;  // encoded
    // CPU seconds over the whole run.
    double grab = 0, conversion = 0, x264 = 0;
};

// Child mode: grabs the whole desktop at 25 pictures a second for `seconds`, converts
// its top-left width x height and encodes it, then prints each part's CPU time.
int RunPictureFloorChild(int width, int height, double seconds);

// Runs the child above in a process of its own while the sync scene plays.
PictureFloor MeasurePictureFloor(int width, int height, double seconds);
