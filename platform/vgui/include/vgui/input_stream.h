// input_stream.h - a byte source the toolkit reads images from.
//
// Each operation reports through `success`. A stream that cannot tell how
// much is left returns 0 from getAvailable with success false; readers then
// read single bytes until one fails.
#pragma once

#include "vgui/vgui_api.h"

namespace vgui {

class VGUI_API InputStream {
public:
    virtual ~InputStream() = default;
    virtual void seekStart(bool &success) = 0;
    virtual void seekRelative(int count, bool &success) = 0;
    virtual void seekEnd(bool &success) = 0;
    virtual int getAvailable(bool &success) = 0;
    virtual void readUChar(unsigned char *buffer, int count, bool &success) = 0;
    virtual unsigned char readUChar(bool &success) = 0;
    virtual void close(bool &success) = 0;
};

} // namespace vgui
