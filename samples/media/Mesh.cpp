/*
 * Appends triangles in call order, each with its own three corners by value, so adjacent faces
 * share no corner data.
 */
#include "Mesh.h"

namespace Orna::SampleMedia {

void CMesh::AddTriangle(const TCorner& a, const TCorner& b, const TCorner& c)
{
    m_Triangles.push_back(TTriangle{{a, b, c}});
}

void CMesh::AddQuad(const TCorner& a, const TCorner& b, const TCorner& c, const TCorner& d)
{
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

const std::vector<TTriangle>& CMesh::Triangles() const
{
    return m_Triangles;
}

} // namespace Orna::SampleMedia
