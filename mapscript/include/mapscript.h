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

/* The variables of one entity, as the library reads and writes them. They
 * start at byte 128 of the host's entity record (ms_entity below); the
 * comments give the offset from the start of the record. Every field is 32
 * bits wide and holds no address, so the layout is the same on every width.
 * A vector is three floats x, y, z; a text is a string handle. The reserved
 * runs are the host's own variables, which the library never touches. */
typedef struct ms_entity_vars {
    ms_string_handle classname;  /* 128 */
    ms_string_handle globalname; /* 132 */
    float origin[3];             /* 136 */
    int32_t reserved_148[3];
    float velocity[3];           /* 160 */
    int32_t reserved_172[6];
    float movedir[3];            /* 196 */
    float angles[3];             /* 208 */
    float avelocity[3];          /* 220 */
    int32_t reserved_232[3];
    float v_angle[3];            /* 244 */
    int32_t reserved_256[8];
    int32_t v_angle_written;     /* 288: set to 1 whenever a script writes v_angle */
    int32_t reserved_292[5];
    ms_string_handle model;      /* 312 */
    int32_t reserved_316[19];
    int32_t movetype;            /* 392 */
    int32_t solid;               /* 396 */
    int32_t skin;                /* 400 */
    int32_t body;                /* 404 */
    int32_t effects;             /* 408 */
    int32_t reserved_412[10];
    float scale;                 /* 452 */
    int32_t rendermode;          /* 456 */
    float renderamt;             /* 460 */
    float rendercolor[3];        /* 464 */
    int32_t renderfx;            /* 476 */
    float health;                /* 480 */
    int32_t reserved_484[2];
    float takedamage;            /* 492: scripts see it as an integer */
    int32_t deadflag;            /* 496 */
    float view_ofs[3];           /* 500 */
    int32_t reserved_512;
    int32_t impulse;             /* 516 */
    int32_t reserved_520[7];
    int32_t flags;               /* 548 */
    int32_t flags2;              /* 552 */
    int32_t team;                /* 556 */
    float max_health;            /* 560 */
    int32_t reserved_564[2];
    float armorvalue;            /* 572 */
    int32_t reserved_576[2];
    ms_string_handle target;     /* 584 */
    ms_string_handle targetname; /* 588 */
    ms_string_handle netname;    /* 592 */
    ms_string_handle message;    /* 596 */
    int32_t reserved_600[8];
    float speed;                 /* 632 */
} ms_entity_vars;

/* Size of the host's own part at the start of every entity record. */
#define MS_ENTITY_HOST_BYTES 128

/* The host's entity record; an entity handle is its address. The first 128
 * bytes are the host's business (the dev host keeps nothing there). */
struct ms_entity {
    unsigned char host_data[MS_ENTITY_HOST_BYTES];
    ms_entity_vars vars;
};

/* ---- saved elements ----------------------------------------------------- */

/* With a saved game the host stores the VM's pending work as elements of
 * three kinds. The records hold no addresses, so their layout is the same on
 * every width; the one entity reference travels as an entity index. Names
 * are zero-terminated; the bytes after the terminator are the host's own. */
enum vm_element_kind {
    VM_ELEMENT_DELAYED_FIRE = 0, /* vm_delayed_fire_element */
    VM_ELEMENT_TIMER = 1,        /* vm_timer_element */
    VM_ELEMENT_FLAG = 2          /* vm_flag_element */
};

typedef struct vm_delayed_fire_element {
    char target[64];   /* 0 */
    int32_t activator; /* 64: entity index; 0 (the world) when the entity is gone */
    int32_t code;      /* 68 */
    float value;       /* 72 */
    float due;         /* 76: absolute host time */
} vm_delayed_fire_element;

typedef struct vm_timer_element {
    char name[128]; /* 0: global function to call */
    float due;      /* 128: absolute host time */
} vm_timer_element;

typedef struct vm_flag_element {
    char name[64];      /* 0 */
    int32_t value;      /* 64 */
    int32_t expiration; /* 68: 0 never expires */
} vm_flag_element;

/* ---- host function table ---------------------------------------------- */

/* A vector reaches the host as the address of its three consecutive floats
 * x, y, z (a `const float *` below); the host reads them during the call and
 * keeps no pointer. Out-parameters are the addresses of three floats the host
 * writes. */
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
    ms_entity *(*find_entity_in_sphere)(ms_entity *start, const float *centre, float radius); /* 17 */
    int32_t (*entity_index)(ms_entity *entity);                                 /* 18 */
    ms_entity *(*entity_of_index)(int32_t index);                               /* 19 */
    ms_entity *(*entity_by_number)(int32_t number);                             /* 20 */
    void *unused_21;                                                            /* 21 */
    void (*trace_line)(const float *start, const float *end, int32_t mode, ms_entity *skip,
                       ms_trace_result *out);                                   /* 22 */
    void (*trace_hull)(const float *start, const float *end, int32_t mode, int32_t hull,
                       ms_entity *skip, ms_trace_result *out);                  /* 23 */
    void (*angle_vectors)(const float *angles, float *forward, float *right, float *up); /* 24 */
    int32_t (*fire_targets)(const char *target, ms_entity *activator, int32_t code, float value); /* 25 */
    int32_t (*entity_on_floor)(ms_entity *entity);                              /* 26 */
    int32_t (*drop_to_floor)(ms_entity *entity);                                /* 27 */
    void (*set_origin)(ms_entity *entity, const float *origin);                 /* 28 */
    const char *(*trace_texture)(ms_entity *entity, const float *start, const float *end); /* 29 */
    int32_t (*point_contents)(const float *point);                              /* 30 */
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

/* Saving, in this order: VM_Save_Begin (each count address may be null),
 * VM_Save_Element for every kind and every number below its count, then
 * VM_Save_End. Element 0 of a kind is the newest record. VM_Save_Element
 * returns 0 and writes nothing for an unknown kind or a number at or past
 * the count; `record` points to the kind's element record. */
MAPSCRIPT_API int32_t VM_Save_Begin(int32_t *delayed_fires, int32_t *timers, int32_t *flags);
MAPSCRIPT_API int32_t VM_Save_Element(int32_t kind, int32_t number, void *record);
MAPSCRIPT_API int32_t VM_Save_End(void);

/* Restoring: VM_Restore_Begin drops every delayed firing, timer and flag
 * unrun; then VM_Restore_Element per stored element (each goes to the head of
 * its list, so replaying in saved order reverses each list), then
 * VM_Restore_End. Load the level's script BEFORE restoring: VM_LoadScript
 * drops the timers and delayed firings again. */
MAPSCRIPT_API int32_t VM_Restore_Begin(void);
MAPSCRIPT_API int32_t VM_Restore_Element(int32_t kind, const void *record);
MAPSCRIPT_API int32_t VM_Restore_End(void);

/* The value of a game flag; 0 for a name not set (null included). Needs no
 * table and no script. */
MAPSCRIPT_API int32_t VM_GetFlag(const char *name);

/* Shows the game flags dialog and returns 1 when it is closed. Without a
 * display it prints why on the host console and returns 1 at once. */
MAPSCRIPT_API int32_t VM_Legend(void);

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

#if defined(__cplusplus)
static_assert(sizeof(vm_delayed_fire_element) == 80, "delayed fire element");
static_assert(offsetof(vm_delayed_fire_element, activator) == 64, "delayed fire activator");
static_assert(offsetof(vm_delayed_fire_element, code) == 68, "delayed fire code");
static_assert(offsetof(vm_delayed_fire_element, value) == 72, "delayed fire value");
static_assert(offsetof(vm_delayed_fire_element, due) == 76, "delayed fire due time");
static_assert(sizeof(vm_timer_element) == 132, "timer element");
static_assert(offsetof(vm_timer_element, due) == 128, "timer due time");
static_assert(sizeof(vm_flag_element) == 72, "flag element");
static_assert(offsetof(vm_flag_element, value) == 64, "flag value");
static_assert(offsetof(vm_flag_element, expiration) == 68, "flag expiration");
#endif

/* Entity variables: byte offsets from the start of the host's record. */
#if defined(__cplusplus)
static_assert(offsetof(ms_entity_vars, classname) == 128 - MS_ENTITY_HOST_BYTES, "entity classname");
static_assert(offsetof(ms_entity_vars, globalname) == 132 - MS_ENTITY_HOST_BYTES, "entity globalname");
static_assert(offsetof(ms_entity_vars, origin) == 136 - MS_ENTITY_HOST_BYTES, "entity origin");
static_assert(offsetof(ms_entity_vars, velocity) == 160 - MS_ENTITY_HOST_BYTES, "entity velocity");
static_assert(offsetof(ms_entity_vars, movedir) == 196 - MS_ENTITY_HOST_BYTES, "entity movedir");
static_assert(offsetof(ms_entity_vars, angles) == 208 - MS_ENTITY_HOST_BYTES, "entity angles");
static_assert(offsetof(ms_entity_vars, avelocity) == 220 - MS_ENTITY_HOST_BYTES, "entity avelocity");
static_assert(offsetof(ms_entity_vars, v_angle) == 244 - MS_ENTITY_HOST_BYTES, "entity v_angle");
static_assert(offsetof(ms_entity_vars, v_angle_written) == 288 - MS_ENTITY_HOST_BYTES, "entity v_angle_written");
static_assert(offsetof(ms_entity_vars, model) == 312 - MS_ENTITY_HOST_BYTES, "entity model");
static_assert(offsetof(ms_entity_vars, movetype) == 392 - MS_ENTITY_HOST_BYTES, "entity movetype");
static_assert(offsetof(ms_entity_vars, solid) == 396 - MS_ENTITY_HOST_BYTES, "entity solid");
static_assert(offsetof(ms_entity_vars, skin) == 400 - MS_ENTITY_HOST_BYTES, "entity skin");
static_assert(offsetof(ms_entity_vars, body) == 404 - MS_ENTITY_HOST_BYTES, "entity body");
static_assert(offsetof(ms_entity_vars, effects) == 408 - MS_ENTITY_HOST_BYTES, "entity effects");
static_assert(offsetof(ms_entity_vars, scale) == 452 - MS_ENTITY_HOST_BYTES, "entity scale");
static_assert(offsetof(ms_entity_vars, rendermode) == 456 - MS_ENTITY_HOST_BYTES, "entity rendermode");
static_assert(offsetof(ms_entity_vars, renderamt) == 460 - MS_ENTITY_HOST_BYTES, "entity renderamt");
static_assert(offsetof(ms_entity_vars, rendercolor) == 464 - MS_ENTITY_HOST_BYTES, "entity rendercolor");
static_assert(offsetof(ms_entity_vars, renderfx) == 476 - MS_ENTITY_HOST_BYTES, "entity renderfx");
static_assert(offsetof(ms_entity_vars, health) == 480 - MS_ENTITY_HOST_BYTES, "entity health");
static_assert(offsetof(ms_entity_vars, takedamage) == 492 - MS_ENTITY_HOST_BYTES, "entity takedamage");
static_assert(offsetof(ms_entity_vars, deadflag) == 496 - MS_ENTITY_HOST_BYTES, "entity deadflag");
static_assert(offsetof(ms_entity_vars, view_ofs) == 500 - MS_ENTITY_HOST_BYTES, "entity view_ofs");
static_assert(offsetof(ms_entity_vars, impulse) == 516 - MS_ENTITY_HOST_BYTES, "entity impulse");
static_assert(offsetof(ms_entity_vars, flags) == 548 - MS_ENTITY_HOST_BYTES, "entity flags");
static_assert(offsetof(ms_entity_vars, flags2) == 552 - MS_ENTITY_HOST_BYTES, "entity flags2");
static_assert(offsetof(ms_entity_vars, team) == 556 - MS_ENTITY_HOST_BYTES, "entity team");
static_assert(offsetof(ms_entity_vars, max_health) == 560 - MS_ENTITY_HOST_BYTES, "entity max_health");
static_assert(offsetof(ms_entity_vars, armorvalue) == 572 - MS_ENTITY_HOST_BYTES, "entity armorvalue");
static_assert(offsetof(ms_entity_vars, target) == 584 - MS_ENTITY_HOST_BYTES, "entity target");
static_assert(offsetof(ms_entity_vars, targetname) == 588 - MS_ENTITY_HOST_BYTES, "entity targetname");
static_assert(offsetof(ms_entity_vars, netname) == 592 - MS_ENTITY_HOST_BYTES, "entity netname");
static_assert(offsetof(ms_entity_vars, message) == 596 - MS_ENTITY_HOST_BYTES, "entity message");
static_assert(offsetof(ms_entity_vars, speed) == 632 - MS_ENTITY_HOST_BYTES, "entity speed");
static_assert(offsetof(ms_entity, vars) == MS_ENTITY_HOST_BYTES, "entity variables start at byte 128");
static_assert(sizeof(ms_entity) == 636, "entity record up to the last variable the library uses");
#endif

#endif /* MAPSCRIPT_H */
