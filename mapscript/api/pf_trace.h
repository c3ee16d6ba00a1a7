// pf_trace.h - traces, directions and what lies at a point: TraceLine,
// TraceHull, AngleVectors, GetAttachment, TraceTexture, PointContents.
//
// Trace flags from scripts: bit 0 (1) asks the host to mark the trace in the
// globals record's trace flags word (1 during the trace, 0 after it); bit 1
// (2) gives host mode 1; bit 2 (4) adds host mode 256. Other bits are unused.
#pragma once

#include "api/vm_entity.h"
#include "api/vm_traceline.h"
#include "api/vm_vector.h"

#include <cstdint>
#include <tuple>

// The host's mode word for script trace flags.
int32_t trace_mode(int32_t flags);

vm_traceline_struct pf_trace_line(const vm_vector_struct &start, const vm_vector_struct &end, int32_t flags,
                                  const vm_entity_struct *ignore);
vm_traceline_struct pf_trace_hull(const vm_vector_struct &start, const vm_vector_struct &end, int32_t flags,
                                  int32_t hull, const vm_entity_struct *ignore);

// Three direction vectors of the angles, in the host's order.
std::tuple<vm_vector_struct, vm_vector_struct, vm_vector_struct> pf_angle_vectors(const vm_vector_struct &angles);

// Origin and angles of an attachment; two zero vectors for a null entity.
std::tuple<vm_vector_struct, vm_vector_struct> pf_get_attachment(const vm_entity_struct *entity, int32_t attachment);

// The texture name the line hits on the entity (the world for a null
// entity), or nil.
const char *pf_trace_texture(const vm_entity_struct *entity, const vm_vector_struct &start,
                             const vm_vector_struct &end);

int32_t pf_point_contents(const vm_vector_struct &point);
