// Resource ids of the flakes: the flake window, the built-in pictures and the region shape.
// Prefixes by kind (IDT_ text, IDB_ button, IDX_ check box, IDS_ slider, ...): see the README.
#pragma once

#define IDD_FLAKE 217
#define IDR_FLAKE_REGION 216

#define IDP_FLAKE_1 235
#define IDP_FLAKE_2 236
#define IDP_FLAKE_3 237
#define IDP_FLAKE_4 238
#define IDP_FLAKE_48 274
#define IDP_FLAKE_24 277
#define IDP_STAR_16 275
#define IDP_GLASS_BALL_16 229
#define IDP_GLASS_BALL_24 228
#define IDP_GLASS_BALL_32 230
#define IDP_FLAKE_IN_GLASS_24 231
#define IDP_FOOTBALL_24 234
