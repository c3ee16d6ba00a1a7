/*
 * mapscript.h - public interface of the entity scripting plug-in.
 *
 * The game server loads the library, then calls, from its one server thread:
 *   1. VM_GiveFuncPtrs(table, globals)   once, before anything else;
 *   2. VM_LoadScript(name)               per level ("scripts/<name>[.lua]");
 *   3. VM_CallFunction / VM_Execute      whenever its entities want script code;
 *   4. VM_Think()                        once per server frame;
 *   5. the save and restore exports      with saved games.
 * The library calls the host back only through its copy of the table below.
 *
 * Every record here crosses the boundary, so it is declared once, as a plain
 * C struct used by the library and by the host alike. Table slots are
 * pointer-sized (slot 0 holds the size), so "slot n" means the same on 32 and
 * 64 bits; fields that hold 32-bit numbers or string handles stay 32-bit.
 */
#ifndef MAPSCRIPT_H
#define MAPSCRIPT_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define MAPSCRIPT_API __declspec(dllexport)
#else
#define MAPSCRIPT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- host records ----------------------------------------------------- */

/* A string handle h names the text at globals->string_base + h. */
typedef int32_t ms_string_handle;

/* The host's entity record; scripts touch only the variable block. */
typedef struct ms_entity ms_entity;

/* Console variable record: the host links registered records through next. */
typedef struct ms_cvar {
    const char *name;
    char *string;
    int32_t flags;
    float value;
    struct ms_cvar *next;
} ms_cvar;

/* Flags the library sets on every variable it creates. */
#define MS_CVAR_FLAGS_SCRIPT 8

/* Trace result, filled by trace_line and trace_hull. */
typedef struct ms_trace_result {
    int32_t all_solid;
    int32_t start_solid;
    int32_t in_open;
    int32_t in_water;
    float fraction;
    float end_pos[3];
    float plane_dist;
    float plane_normal[3];
    ms_entity *hit;
    int32_t hit_group;
} ms_trace_result;

/* The host's globals record. The library reads it in place on every use and
 * writes only trace_flags. */
typedef struct ms_globals {
    float time;              /* 0: current time, seconds */
    float frame_time;        /* 4 */
    float reserved_8;
    ms_string_handle mapname; /* 12 */
    int32_t reserved_16;
    float deathmatch;        /* 20 */
    float coop;              /* 24 */
    float teamplay;          /* 28 */
    int32_t reserved_32[25];
    int32_t trace_flags;     /* 132 */
    int32_t reserved_136[2];
    int32_t max_clients;     /* 144 */
    int32_t max_entities;    /* 148 */
    const char *string_base; /* 152 */
} ms_globals;

/* ---- host function table ---------------------------------------------- */

typedef struct ms_host_table {
    intptr_t table_size; /* 0: sizeof(ms_host_table); 164 on 32-bit */
    void (*con_printf)(const char *fmt, ...);                                   /* 1 */
    void (*center_print_all)(const char *text);                                 /* 2 */
    ms_cvar *(*cvar_get)(const char *name);                                     /* 3 */
    void (*cvar_register)(ms_cvar *cvar);                                       /* 4 */
    void *(*load_file)(const char *path, int32_t *length);                      /* 5 */
    void (*free_file)(void *buffer);                                            /* 6 */
    void *unused_7[6];                                                          /* 7-12 */
    void (*server_command)(const char *line);                                   /* 13 */
    void *unused_14;                                                            /* 14 */
    ms_string_handle (*alloc_string)(const char *text);                         /* 15 */
    ms_entity *(*find_entity_by_string)(ms_entity *start, const char *field, const char *value); /* 16 */
    ms_entity *(*find_entity_in_sphere)(ms_entity *start, float x, float y, float z, float radius); /* 17 */
    int32_t (*entity_index)(ms_entity *entity);                                 /* 18 */
    ms_entity *(*entity_of_index)(int32_t index);                               /* 19 */
    ms_entity *(*entity_by_number)(int32_t number);                             /* 20 */
    void *unused_21;                                                            /* 21 */
    void (*trace_line)(float x0, float y0, float z0, float x1, float y1, float z1,
                       int32_t mode, ms_entity *skip, ms_trace_result *out);    /* 22 */
    void (*trace_hull)(float x0, float y0, float z0, float x1, float y1, float z1,
                       int32_t mode, int32_t hull, ms_entity *skip, ms_trace_result *out); /* 23 */
    void (*angle_vectors)(float pitch, float yaw, float roll,
                          float *forward, float *right, float *up);             /* 24 */
    int32_t (*fire_targets)(const char *target, ms_entity *activator, int32_t code, float value); /* 25 */
    int32_t (*entity_on_floor)(ms_entity *entity);                              /* 26 */
    int32_t (*drop_to_floor)(ms_entity *entity);                                /* 27 */
    void (*set_origin)(ms_entity *entity, float x, float y, float z);           /* 28 */
    const char *(*trace_texture)(ms_entity *entity, float x0, float y0, float z0,
                                 float x1, float y1, float z1);                 /* 29 */
    int32_t (*point_contents)(float x, float y, float z);                       /* 30 */
    void (*get_attachment)(ms_entity *entity, int32_t attachment, float *origin, float *angles); /* 31 */
    void (*set_client_maxspeed)(ms_entity *entity, float speed);                /* 32 */
    int32_t (*entity_count)(void);                                              /* 33 */
    void (*set_targetname)(ms_entity *entity, const char *name);                /* 34 */
    int32_t (*entity_in_world)(ms_entity *entity);                              /* 35 */
    void (*entity_enter_world)(ms_entity *entity);                              /* 36 */
    void (*entity_leave_world)(ms_entity *entity);                              /* 37 */
    void (*show_message)(ms_entity *recipient, const char *text);               /* 38 */
    void *unused_39[2];                                                         /* 39-40 */
} ms_host_table;

/* ---- exports ---------------------------------------------------------- */

/* 1 when the table's size word matches sizeof(ms_host_table); 0 rejects it and
 * keeps any earlier table. */
MAPSCRIPT_API int32_t VM_GiveFuncPtrs(const ms_host_table *table, ms_globals *globals);

/* The four guarded exports return 0 silently before a table was given, and
 * print "<export>: VM not initialized!" when the Lua state does not exist. */
MAPSCRIPT_API int32_t VM_LoadScript(const char *name);
MAPSCRIPT_API int32_t VM_CallFunction(const char *name);
MAPSCRIPT_API int32_t VM_Execute(int32_t entity_index, const char *code);
MAPSCRIPT_API int32_t VM_Think(void);

#ifdef __cplusplus
}
#endif

/* Layout checks: on a 32-bit build every record has the byte layout the
 * engine's game server uses. */
#if defined(__cplusplus) && (UINTPTR_MAX == 0xffffffffu)
static_assert(sizeof(ms_host_table) == 164, "host table is 41 words");
static_assert(sizeof(ms_cvar) == 20, "cvar record");
static_assert(sizeof(ms_trace_result) == 56, "trace result");
static_assert(offsetof(ms_trace_result, hit) == 48, "trace hit");
static_assert(sizeof(ms_globals) == 156, "globals up to the string base");
#endif
#if defined(__cplusplus)
static_assert(offsetof(ms_globals, mapname) == 12, "globals mapname");
static_assert(offsetof(ms_globals, trace_flags) == 132, "globals trace flags");
static_assert(offsetof(ms_globals, max_clients) == 144, "globals max clients");
static_assert(offsetof(ms_globals, string_base) == 152, "globals string base");
static_assert(offsetof(ms_host_table, server_command) == 13 * sizeof(void *), "slot 13");
static_assert(offsetof(ms_host_table, show_message) == 38 * sizeof(void *), "slot 38");
static_assert(sizeof(ms_host_table) == 41 * sizeof(void *), "41 slots");
#endif

#endif /* MAPSCRIPT_H */
