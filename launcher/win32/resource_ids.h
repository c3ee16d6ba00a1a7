// resource_ids.h - the Windows launcher's resources, shared by the resource
// script and the code.
#pragma once

#define application_icon_id 1
#define background_bitmap_id 2
