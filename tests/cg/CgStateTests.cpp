// Uniforms bound to the fixed pipeline's state (state.matrix.*, state.light[n].*, state.material.*, ...) read the
// current GL state: each value is drawn as a colour and compared with what that state must give.
#include "CgGLTest.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <string>

using namespace Orna::Tests;

namespace {

using TMatrix = std::array<std::array<double, 4>, 4>; // [row][column], applied to column vectors
using TValue = std::array<float, 4>;

// The modelview, projection and texture matrix the test loads, chosen so that every result lies near [0, 1].
const TMatrix MODELVIEW = {{{0.5, 0, 0.1, 0.1}, {0, 0.25, 0, 0.2}, {0.2, 0, 0.5, 0.3}, {0, 0, 0, 1}}};
// The bottom row feeds a quarter of z into w, so this matrix is not affine. MODELVIEW takes POINT
// to (0.32, 0.4, 0.48, 1), and this one takes that to (0.416, 0.448, 0.34, 1.12). The programs
// write the product without dividing by w, so the 1.12 shows up in alpha as 1.12 * 0.25 + 0.5 =
// 0.78.
const TMatrix PROJECTION = {{{1, 0, 0.2, 0}, {0, 1, 0.1, 0}, {0, 0, 0.5, 0.1}, {0, 0, 0.25, 1}}};
// Not symmetric, so a load with rows and columns exchanged changes the colour: POINT goes to (0.8,
// 0.45, 0.2, 1) here, but its first component would be 0.5 * 0.8 = 0.4 under the transpose.
const TMatrix TEXTURE1 = {{{0, 1, 0, 0}, {0.5, 0, 0, 0.25}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
const std::array<double, 4> POINT = {0.4, 0.8, 0.2, 1};

// With column vectors b acts first and a second, so Multiply(PROJECTION, MODELVIEW) is the
// combined matrix GL applies to a vertex. The sums accumulate in place and rely on the product
// starting at zero.
TMatrix Multiply(const TMatrix& a, const TMatrix& b)
{
    TMatrix product = {};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            for (int k = 0; k < 4; ++k)
                product[row][column] += a[row][k] * b[k][column];
        }
    }
    return product;
}

// Also gives the expected value of mul(P, State): a row vector times a matrix equals the
// transposed matrix times the column vector.
TMatrix Transpose(const TMatrix& m)
{
    TMatrix transposed = {};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            transposed[row][column] = m[column][row];
    }
    return transposed;
}

// Gauss-Jordan elimination with partial pivoting; the test's matrices are all invertible.
TMatrix Inverse(TMatrix m)
{
    // Starts as the identity and receives each row operation that m receives. When m, a private
    // copy of the argument, has been reduced to the identity, this holds the inverse.
    TMatrix inverse = {};
    for (int i = 0; i < 4; ++i)
        inverse[i][i] = 1;
    for (int column = 0; column < 4; ++column)
    {
        // Choosing the largest entry at or below the diagonal avoids dividing by zero, or by a
        // tiny value that would magnify rounding errors. Rows above are left out because their
        // columns are already reduced.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
        {
            if (std::fabs(m[row][column]) > std::fabs(m[pivot][column]))
                pivot = row;
        }
        std::swap(m[column], m[pivot]);
        std::swap(inverse[column], inverse[pivot]);
        // Copied first, because the loop overwrites m[column][column] with 1 when k reaches it,
        // and the later divisions still need the old value. It is nonzero as long as the matrix is
        // invertible.
        double scale = m[column][column];
        for (int k = 0; k < 4; ++k)
        {
            m[column][k] /= scale;
            inverse[column][k] /= scale;
        }
        for (int row = 0; row < 4; ++row)
        {
            // Also copied before the loop, which turns m[row][column] into 0. The pivot row gets
            // factor 0, or it would subtract itself away. For MODELVIEW's first column, row 0 is
            // scaled to (1, 0, 0.2, 0.2), and row 2 with factor 0.2 becomes (0, 0, 0.46, 0.26).
            double factor = row == column ? 0 : m[row][column];
            for (int k = 0; k < 4; ++k)
            {
                m[row][k] -= factor * m[column][k];
                inverse[row][k] -= factor * inverse[column][k];
            }
        }
    }
    return inverse;
}

// m applied to POINT, written as a colour: value * 0.25 + 0.5, as the programs write it.
TValue Applied(const TMatrix& m)
{
    TValue result = {};
    for (int row = 0; row < 4; ++row)
    {
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += m[row][k] * POINT[static_cast<size_t>(k)];
        // Maps -2..2 onto 0..1, so negative and larger results survive the clamping of colours.
        // MODELVIEW's first row gives 0.2 + 0.02 + 0.1 = 0.32, written as 0.58. The sum stays in
        // double and is rounded to float once, here.
        result[static_cast<size_t>(row)] = static_cast<float>(sum * 0.25 + 0.5);
    }
    return result;
}

void LoadMatrix(GLenum mode, const TMatrix& m)
{
    // GL reads matrices column after column.
    float columns[16];
    // An entry at [row][column] goes to index column * 4 + row: MODELVIEW[0][3], the x translation
    // 0.1, lands in element 12.
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            columns[column * 4 + row] = static_cast<float>(m[row][column]);
    }
    // The mode stays selected after the call, so the caller's last LoadMatrix decides which matrix
    // stack later matrix calls change.
    glMatrixMode(mode);
    glLoadMatrixf(columns);
}

// The light, material, fog and depth state the test sets; light 1's position and spot direction are given while the
// modelview is the identity, so they stay as written in eye space.
void SetFixedState()
{
    const float diffuse[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float position[] = {0.0f, 0.6f, 0.8f, 0.0f};
    const float direction[] = {0.0f, 0.6f, 0.8f};
    const float materialDiffuse[] = {0.3f, 0.6f, 0.9f, 0.5f};
    const float emission[] = {0.05f, 0.1f, 0.15f, 1.0f};
    const float ambient[] = {0.2f, 0.3f, 0.4f, 1.0f};
    const float fog[] = {0.9f, 0.8f, 0.7f, 0.6f};
    glMatrixMode(GL_MODELVIEW);
    // GL transforms a light's position and spot direction by the modelview matrix at the time of
    // the glLightfv call. This load must therefore come before those calls, and MODELVIEW must be
    // loaded after them.
    glLoadIdentity();
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
    // GL takes the cutoff in degrees, while the state vector carries its cosine: cos(60) = 0.5 is
    // the w expected from spot.direction.
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 60.0f);
    // Read back as the w of the attenuation vector, behind the constant, linear and quadratic
    // factors.
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 0.75f);
    glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 0.5f);
    glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.25f);
    glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.125f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, materialDiffuse);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialf(GL_FRONT, GL_SHININESS, 64.0f);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glFogfv(GL_FOG_COLOR, fog);
    // Density, start and end fill x, y and z of fog.params. Its w is 1 / (end - start) = 1 / 0.5 =
    // 2, which the case scales by 0.25 to fit a colour.
    glFogf(GL_FOG_DENSITY, 0.5f);
    glFogf(GL_FOG_START, 0.25f);
    glFogf(GL_FOG_END, 0.75f);
    glDepthRange(0.25, 0.75);
    LoadMatrix(GL_PROJECTION, PROJECTION);
    // GL_TEXTURE matrices belong to the active texture unit, so unit 1 must be active for
    // state.matrix.texture[1] to see this one. Unit 0 is selected again for the code that follows.
    glActiveTexture(GL_TEXTURE1);
    LoadMatrix(GL_TEXTURE, TEXTURE1);
    glActiveTexture(GL_TEXTURE0);
    LoadMatrix(GL_MODELVIEW, MODELVIEW);
}

// One program and the colour it must draw. Expected is a float colour in 0..1 that ToRGBA converts
// for the comparison with the pixel.
struct TStateCase
{
    const char* Uniform; // the declaration of State, with its binding
    const char* Value;   // a float4 computed from State and the point P
    TValue Expected;
};

// Length of the unnormalised half vector: the light direction (0, 0.6, 0.8) plus the direction to
// a viewer at infinity, (0, 0, 1), is (0, 0.6, 1.8). This constant and the matrices must be
// defined before CASES, whose initialisers read them in order of definition.
const double HALF_LENGTH = std::sqrt(0.6 * 0.6 + 1.8 * 1.8);

const TStateCase CASES[] = {
    {"float4x4 State : state.matrix.mvp", "mul(State, P) * 0.25 + 0.5", Applied(Multiply(PROJECTION, MODELVIEW))},
    {"float4x4 State : state.matrix.modelview[0]", "mul(State, P) * 0.25 + 0.5", Applied(MODELVIEW)},
    {"float4x4 State : state.matrix.modelview", "mul(P, State) * 0.25 + 0.5", Applied(Transpose(MODELVIEW))},
    {"float4x4 State : state.matrix.modelview.transpose", "mul(State, P) * 0.25 + 0.5", Applied(Transpose(MODELVIEW))},
    {"float4x4 State : state.matrix.modelview.inverse", "mul(State, P) * 0.25 + 0.5", Applied(Inverse(MODELVIEW))},
    {"float4x4 State : state.matrix.modelview.invtrans", "mul(State, P) * 0.25 + 0.5",
     Applied(Transpose(Inverse(MODELVIEW)))},
    {"float3x3 State : state.matrix.modelview.invtrans", "float4(mul(State, P.xyz) * 0.25 + 0.5, 1)",
     [] {
         // The 3x3 form multiplies just P.xyz, so the fourth column must add nothing to the first
         // three sums. Alpha is replaced by the literal 1 that the expression writes.
         TMatrix m = Transpose(Inverse(MODELVIEW));
         m[0][3] = m[1][3] = m[2][3] = 0;
         TValue value = Applied(m);
         value[3] = 1;
         return value;
     }()},
    {"float4x4 State : state.matrix.projection", "mul(State, P) * 0.25 + 0.5", Applied(PROJECTION)},
    {"float4x4 State : state.matrix.projection.inverse", "mul(State, P) * 0.25 + 0.5", Applied(Inverse(PROJECTION))},
    {"float4x4 State : state.matrix.texture[1]", "mul(State, P) * 0.25 + 0.5", Applied(TEXTURE1)},
    {"float4 State : state.matrix.mvp.row[1]", "dot(State, P) * 0.25 + 0.5",
     [] {
         // Row 1 is the second row, so its dot product with P is the second component of mvp * P:
         // 0.448 * 0.25 + 0.5 = 0.612. The scalar spreads to all four channels.
         float value = Applied(Multiply(PROJECTION, MODELVIEW))[1];
         return TValue{value, value, value, value};
     }()},
    {"float4 State : state.light[1].diffuse", "State", {0.1f, 0.2f, 0.3f, 0.4f}},
    {"float3 State : state.light[1].position", "float4(State, 1)", {0.0f, 0.6f, 0.8f, 1.0f}},
    {"float4 State : state.light[1].attenuation", "State", {0.5f, 0.25f, 0.125f, 0.75f}},
    {"float4 State : state.light[1].spot.direction", "State", {0.0f, 0.6f, 0.8f, 0.5f}},
    {"float4 State : state.light[1].half",
     "float4(State.xyz, 1)",
     {0.0f, static_cast<float>(0.6 / HALF_LENGTH), static_cast<float>(1.8 / HALF_LENGTH), 1.0f}},
    {"float4 State : state.material.diffuse", "State", {0.3f, 0.6f, 0.9f, 0.5f}},
    {"float4 State : state.material.front.emission", "State", {0.05f, 0.1f, 0.15f, 1.0f}},
    {"float4 State : state.material.shininess", "State / float4(128, 1, 1, 1)", {0.5f, 0.0f, 0.0f, 1.0f}},
    {"float4 State : state.lightmodel.ambient", "State", {0.2f, 0.3f, 0.4f, 1.0f}},
    // The emission plus the material's ambient (0.2 by default) times the scene's ambient.
    {"float4 State : state.lightmodel.scenecolor", "float4(State.rgb, 1)", {0.09f, 0.16f, 0.23f, 1.0f}},
    {"float4 State : state.lightprod[1].diffuse", "float4(State.rgb, 1)", {0.03f, 0.12f, 0.27f, 1.0f}},
    {"float4 State : state.fog.color", "State", {0.9f, 0.8f, 0.7f, 0.6f}},
    {"float4 State : state.fog.params", "State * float4(1, 1, 1, 0.25)", {0.5f, 0.25f, 0.75f, 0.5f}},
    {"float4 State : state.depth.range", "State", {0.25f, 0.75f, 0.5f, 1.0f}},
};

} // namespace

// The same states read through glstate inside expressions: a matrix modifier comes before the matrix's name, and
// what follows the state selects from its value.
const TStateCase GLSTATE_CASES[] = {
    {"", "mul(glstate.matrix.mvp, P) * 0.25 + 0.5", Applied(Multiply(PROJECTION, MODELVIEW))},
    {"", "mul(glstate.matrix.inverse.modelview[0], P) * 0.25 + 0.5", Applied(Inverse(MODELVIEW))},
    {"", "mul(glstate.matrix.transpose.texture[1], P) * 0.25 + 0.5", Applied(Transpose(TEXTURE1))},
    {"", "dot(glstate.matrix.mvp[1], P).xxxx * 0.25 + 0.5",
     [] {
         // Indexing the matrix picks a row, so this matches the row[1] case above, with .xxxx
         // spreading the scalar explicitly.
         float value = Applied(Multiply(PROJECTION, MODELVIEW))[1];
         return TValue{value, value, value, value};
     }()},
    {"", "glstate.light[1].diffuse", {0.1f, 0.2f, 0.3f, 0.4f}},
    {"", "float4(glstate.light[1].position.xyz, 1)", {0.0f, 0.6f, 0.8f, 1.0f}},
    {"", "glstate.material.diffuse", {0.3f, 0.6f, 0.9f, 0.5f}},
    {"", "glstate.fog.color", {0.9f, 0.8f, 0.7f, 0.6f}},
};

TEST_F(CgGLTest, StateBindingsReadTheFixedPipelinesCurrentState)
{
    SetFixedState();
    // P's w is written as a literal 1 and must agree with POINT[3], which Applied uses for the
    // expected colours.
    const std::string point = "const float4 P = float4(" + std::to_string(POINT[0]) + ", " + std::to_string(POINT[1]) +
                              ", " + std::to_string(POINT[2]) + ", 1);\n";
    for (const TStateCase& c : CASES)
    {
        SCOPED_TRACE(c.Uniform);
        // A vertex program passes the quad through, so that the matrices loaded for the test do not move it.
        std::string vertex = "void main(float4 p : POSITION, out float4 oP : POSITION, out float4 oC : COLOR0,\n"
                             "          uniform " +
                             std::string(c.Uniform) + ")\n{\n    " + point + "    oP = p;\n    oC = " + c.Value +
                             ";\n}\n";
        CGprogram program = Load(vertex, CG_PROFILE_GLSLV);
        EXPECT_EQ(nullptr, cgGetNamedParameter(program, "State")) << "a bound uniform takes no value from the "
                                                                     "application";
        // With no fragment program bound, the fixed fragment stage passes on the interpolated
        // colour. All corners compute the same oC, so the pixel shows that value unchanged.
        Bind(program, nullptr);
        DrawQuad();
        ExpectPixel(m_Window, 16, 16, ToRGBA(c.Expected));
        Unbind();
        cgDestroyProgram(program);
    }
}

// Covers a binding on a global uniform and one on a parameter of main, both in a fragment program.
// Red is 0.1 + 0.9 * 0.5 = 0.55 and alpha 0.4 + 0.6 * 0.5 = 0.7.
TEST_F(CgGLTest, GlobalUniformsAndFragmentProgramsReadStateToo)
{
    SetFixedState();
    CGprogram vertex = Load("float4 main(float4 p : POSITION) : POSITION { return p; }", CG_PROFILE_GLSLV);
    CGprogram fragment =
        Load("uniform float4 Light : state.light[1].diffuse;\n"
             "float4 main(uniform float4 Fog : state.fog.color) : COLOR { return Light + Fog * 0.5; }\n",
             CG_PROFILE_GLSLF);
    Bind(vertex, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, ToRGBA({0.55f, 0.6f, 0.65f, 0.7f}));
}

// Here the programs declare no uniform for the state; the expression names it directly. The vertex
// position is again passed through untouched, so the loaded matrices affect the colour alone.
TEST_F(CgGLTest, GlstateReadsTheStatesInExpressions)
{
    SetFixedState();
    for (const TStateCase& c : GLSTATE_CASES)
    {
        SCOPED_TRACE(c.Value);
        std::string vertex = "void main(float4 p : POSITION, out float4 oP : POSITION, out float4 oC : COLOR0)\n{\n"
                             "    const float4 P = float4(" +
                             std::to_string(POINT[0]) + ", " + std::to_string(POINT[1]) + ", " +
                             std::to_string(POINT[2]) + ", 1);\n    oP = p;\n    oC = " + c.Value + ";\n}\n";
        CGprogram program = Load(vertex, CG_PROFILE_GLSLV);
        Bind(program, nullptr);
        DrawQuad();
        ExpectPixel(m_Window, 16, 16, ToRGBA(c.Expected));
        Unbind();
        cgDestroyProgram(program);
    }
}
