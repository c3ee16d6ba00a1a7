/*
 * corekit.h - public interface of the core services library: a locked,
 * zero-filling heap and a section profiler, for modules that link against
 * the library.
 *
 * Memory service
 *   The service is ready as soon as the library is loaded and stays ready
 *   until it is unloaded; there is nothing to initialise.
 *   - Mem_Alloc gives a zero-filled block (Mem_Alloc(0) gives a valid block
 *     too). Mem_Realloc follows the C library's resize rules: a null block
 *     allocates (without clearing; Mem_Realloc(NULL, 0) gives a valid empty
 *     block), a size of 0 releases the block and gives null, and a failed
 *     resize leaves the old block valid and unchanged.
 *   - Blocks belong to this library's heap: resize them only with
 *     Mem_Realloc and release them only with Mem_Free (null is ignored),
 *     never with another library's allocator.
 *   - Every null result of Mem_Alloc or Mem_Realloc calls the allocation-error
 *     callback with the requested size. That includes Mem_Realloc(block, 0),
 *     which releases the block and so reports size 0. The callback runs after
 *     the service lock has been released, so it may itself allocate or free.
 *     The callback's return is ignored and nothing is retried.
 *   - Mem_SetAllocErrorFn(NULL) removes the callback: failures then only give
 *     null. Replacing a callback while another thread fails an allocation
 *     may call either the old or the new one.
 *   - The notify callback is stored but no operation calls it.
 *   - Any thread may call the service. No call may run after the library has
 *     been unloaded. Process exit does not count as an unload: threads that
 *     still allocate or free while the process runs its exit handlers keep
 *     a working service.
 *
 * Profiler
 *   Nineteen slots, 0 to 18. Bracket a section with Prof_Begin(slot) and
 *   Prof_End(slot), then read the last duration and the mean of all
 *   durations since the last Prof_Init (or since load) in milliseconds.
 *   - Prof_Init clears all slots; it does not move the clock's origin, which
 *     the first Prof_Begin or Prof_End of the process fixes.
 *   - Prof_End without a new Prof_Begin measures again from the old begin
 *     (from the clock's origin if the slot was never begun), and that
 *     duration counts in the mean too.
 *   - Between Prof_Begin and Prof_End, Prof_GetLastMS gives the previous end
 *     minus the new begin, which is negative.
 *   - A slot outside 0 to 18 is ignored: Begin and End do nothing and the
 *     getters return 0.
 *   - There is no lock: different threads may use different slots, but one
 *     slot must be used by one thread at a time.
 */
#ifndef COREKIT_H
#define COREKIT_H

#include <stdint.h>

#if defined(_WIN32)
#define COREKIT_API __declspec(dllexport)
#else
#define COREKIT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Called with the requested size after an allocation or resize failed. */
typedef void (*MemAllocErrorFn)(uint32_t size);

/* Stored for callers that want it; the service never calls it. */
typedef void (*MemNotifyFn)(uint32_t size);

COREKIT_API void *Mem_Alloc(uint32_t size);
COREKIT_API void *Mem_Realloc(void *block, uint32_t size);
COREKIT_API void Mem_Free(void *block);
COREKIT_API void Mem_Check(void);
COREKIT_API void Mem_SetAllocErrorFn(MemAllocErrorFn fn);
COREKIT_API void Mem_SetNotifyFn(MemNotifyFn fn);

COREKIT_API void Prof_Init(void);
COREKIT_API void Prof_Begin(int32_t slot);
COREKIT_API void Prof_End(int32_t slot);
COREKIT_API double Prof_GetLastMS(int32_t slot);
COREKIT_API double Prof_GetAverageMS(int32_t slot);

#ifdef __cplusplus
}
#endif

#endif /* COREKIT_H */
