// The programs of tests/cg/real, written as authors outside the engine write Cg: tutorial chapters, sample
// collections and screen filters. Each file with the stages and entry functions it is compiled for; a ".cg" file
// holds both stages of a pair, as screen filters ship them.
#pragma once

#include <OrnaCg/Cg.h>

namespace Orna::Tests {

// Names each real program with the stage and the entry function to compile, as one table for two
// tests: one compiles every row, the other also links and draws it. A row stands for one
// compilation and not for one file, so a file with two stages takes two rows. The compile test
// also fails for a file in the directory that no row names.
struct TRealProgram
{
    // A bare file name, without a directory: the tests put ORNA_CG_REAL before it, and the compile
    // test compares it with the names found in that directory.
    const char* File;
    // Also decides how the draw test binds the program: CG_PROFILE_GLSLV goes to the vertex stage,
    // any other value to the fragment stage.
    CGprofile Profile;
    const char* Entry;
};

// A new file needs a row here for each stage it holds. Being const at namespace scope, the table
// has internal linkage, so several test sources can include this header without clashing
// definitions.
const TRealProgram REAL_PROGRAMS[] = {
    {"filter_antialias.cg", CG_PROFILE_GLSLV, "main_vertex"},
    {"filter_antialias.cg", CG_PROFILE_GLSLF, "main_fragment"},
    {"filter_bloom.pcg", CG_PROFILE_GLSLF, "main"},
    {"filter_blur.pcg", CG_PROFILE_GLSLF, "main"},
    {"filter_crt.cg", CG_PROFILE_GLSLV, "main_vertex"},
    {"filter_crt.cg", CG_PROFILE_GLSLF, "main_fragment"},
    {"filter_edges.cg", CG_PROFILE_GLSLV, "main_vertex"},
    {"filter_edges.cg", CG_PROFILE_GLSLF, "main_fragment"},
    {"filter_grey.pcg", CG_PROFILE_GLSLF, "main"},
    {"filter_median.pcg", CG_PROFILE_GLSLF, "main"},
    {"filter_multipass.cg", CG_PROFILE_GLSLV, "main_vertex"},
    {"filter_multipass.cg", CG_PROFILE_GLSLF, "main_fragment"},
    {"filter_scanlines.cg", CG_PROFILE_GLSLV, "main_vertex"},
    {"filter_scanlines.cg", CG_PROFILE_GLSLF, "main_fragment"},
    {"filter_sharpen.cg", CG_PROFILE_GLSLV, "main_vertex"},
    {"filter_sharpen.cg", CG_PROFILE_GLSLF, "main_fragment"},
    {"filter_sobel.pcg", CG_PROFILE_GLSLF, "main"},
    {"sample_appdata.vcg", CG_PROFILE_GLSLV, "main"},
    {"sample_attenuation.vcg", CG_PROFILE_GLSLV, "main"},
    {"sample_environment.pcg", CG_PROFILE_GLSLF, "main"},
    {"sample_fixed.pcg", CG_PROFILE_GLSLF, "main"},
    {"sample_glstate.vcg", CG_PROFILE_GLSLV, "main"},
    {"sample_inout.vcg", CG_PROFILE_GLSLV, "main"},
    {"sample_rows.vcg", CG_PROFILE_GLSLV, "main"},
    {"sample_tex_noindex.cg", CG_PROFILE_GLSLV, "main_vertex"},
    {"sample_tex_noindex.cg", CG_PROFILE_GLSLF, "main_fragment"},
    {"sample_windows.pcg", CG_PROFILE_GLSLF, "main"},
    {"tutorial_basic_light.vcg", CG_PROFILE_GLSLV, "basic_light"},
    {"tutorial_bulge.vcg", CG_PROFILE_GLSLV, "bulge"},
    {"tutorial_bump.pcg", CG_PROFILE_GLSLF, "bump_fragment"},
    {"tutorial_bump.vcg", CG_PROFILE_GLSLV, "bump_vertex"},
    {"tutorial_fog.pcg", CG_PROFILE_GLSLF, "fog_fragment"},
    {"tutorial_frag_light.pcg", CG_PROFILE_GLSLF, "frag_light"},
    {"tutorial_fresnel.pcg", CG_PROFILE_GLSLF, "fresnel_fragment"},
    {"tutorial_fresnel.vcg", CG_PROFILE_GLSLV, "fresnel_vertex"},
    {"tutorial_green.vcg", CG_PROFILE_GLSLV, "green_vertex"},
    {"tutorial_material.vcg", CG_PROFILE_GLSLV, "material_light"},
    {"tutorial_passthrough.pcg", CG_PROFILE_GLSLF, "passthrough_fragment"},
    {"tutorial_projective.pcg", CG_PROFILE_GLSLF, "projective_fragment"},
    {"tutorial_reflect.pcg", CG_PROFILE_GLSLF, "reflection_fragment"},
    {"tutorial_reflect.vcg", CG_PROFILE_GLSLV, "reflection_vertex"},
    {"tutorial_skin.vcg", CG_PROFILE_GLSLV, "skin_vertex"},
    {"tutorial_texture.pcg", CG_PROFILE_GLSLF, "decal_fragment"},
    {"tutorial_toon.pcg", CG_PROFILE_GLSLF, "toon_fragment"},
    {"tutorial_transform.vcg", CG_PROFILE_GLSLV, "transform"},
    {"tutorial_twist.vcg", CG_PROFILE_GLSLV, "twist_vertex"},
    {"tutorial_two_textures.pcg", CG_PROFILE_GLSLF, "two_textures"},
    {"tutorial_two_textures.vcg", CG_PROFILE_GLSLV, "two_textures"},
    {"tutorial_uniform_color.vcg", CG_PROFILE_GLSLV, "uniform_color"},
};

} // namespace Orna::Tests
