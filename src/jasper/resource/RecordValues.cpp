// The model records' values as the graphics resources take them.
#include "jasper/resource/RecordValues.h"

#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Image.h"
#include "modeldata/State.h"
#include "modeldata/VertexDeclaration.h"

namespace jasper::resource {

namespace {
// Copies the fields of model records into plain value structs, one converter per record type,
// without creating any resource. The converters are independent and keep no state; those that
// carry names fill them through this helper. For images and buffers both the in-memory chunk data
// and the file offset are passed on, and no bytes are read here.
void names(RecordNames& out, const topaz::Resource& record)
{
    out.fullName = record._fullName.c_str();
    out.name = record._name.c_str();
}
} // namespace

ImageRecordValues imageValues(const topaz::Image& record)
{
    ImageRecordValues v;
    names(v, record);
    v.width = record._width;
    v.height = record._height;
    v.maxMipmapLevel = record._maxMipmapLevel;
    v.dataSize = record._dataSize;
    v.fileName = record._fileName.c_str();
    v.data = record._chunkData;
    v.fileOffset = record._chunkOffset;
    return v;
}

// Does not go through names(), unlike the other converters here, so a caller that needs the
// texture's names takes them from the record.
TextureRecordValues textureValues(const topaz::Texture& record)
{
    TextureRecordValues v;
    v.wrapU = record._wrapU;
    v.wrapV = record._wrapV;
    v.minFilter = record._minFilter;
    v.magFilter = record._magFilter;
    v.mipFilter = record._mipFilter;
    v.anisoNumber = std::int32_t(record._anisoNumber);
    v.lodBias = record._lodBias;
    v.id = record._id;
    v.uvSetIndex = record._uvSetIndex;
    v.textureType = record._textureType.c_str();
    v.resourceFlags = record._flag;
    return v;
}

// Null elements are skipped, so the list can be shorter than getElementNumber(): three elements
// with a null in the middle give two, and the last moves to position 1.
VertexDeclarationRecordValues declarationValues(const topaz::VertexDeclaration& record)
{
    VertexDeclarationRecordValues v;
    names(v, record);
    for (topaz::u32 i = 0; i < record.getElementNumber(); ++i)
        if (const topaz::VertexElement* e = record.getElement(i))
            v.elements.push_back({e->_semantics, e->_elementType, e->_index});
    return v;
}

// Sets the size and stride but not the index count, which belongs to index buffers in the shared
// struct.
BufferRecordValues vertexBufferValues(const topaz::VertexBuffer& record)
{
    BufferRecordValues v;
    names(v, record);
    v.dataSize = record._dataSize;
    v.stride = record._stride;
    v.data = record._chunkData;
    v.fileOffset = record._chunkOffset;
    return v;
}

// The counterpart for indices: sets the index count and leaves dataSize and stride as the struct
// initializes them.
BufferRecordValues indexBufferValues(const topaz::IndexBuffer& record)
{
    BufferRecordValues v;
    names(v, record);
    v.indexNumber = record._indexNumber;
    v.data = record._chunkData;
    v.fileOffset = record._chunkOffset;
    return v;
}

// Copies the fixed render state, then the user parameters as a list.
StateRecordValues stateValues(const topaz::State& record)
{
    StateRecordValues v;
    names(v, record);
    v.fillType = record._fillType;
    v.alphaRef = std::int32_t(record._alphaRef);
    v.depthBias = record._depthBias;
    v.depthBiasSlope = record._depthBiasSlope;
    v.cullMode = record._cullMode;
    v.lighting = record._lighting.c_str();
    v.maxInfluence = record._maxInfluence;
    v.blendOperation = record._blendOperation;
    v.blendFactorSrc = record._blendFactorSrc;
    v.blendFactorDst = record._blendFactorDst;
    v.shaderName = record._shaderName.c_str();
    for (obsidian::s32 i = 0; i < record._userParameter.getArraySize(); ++i) {
        const auto* p = record._userParameter.getAs<topaz::Parameter>(i);
        // A parameter without a value is left out, so positions in the result need not match those
        // in the record.
        if (p == nullptr || p->_value == nullptr)
            continue;
        ParameterRecordValues pv;
        pv.name = p->_name.c_str();
        // The number, colour and text forms are all copied whatever the type is; a reader must go
        // by type to know which one applies.
        pv.type = p->_value->_variantType;
        pv.f = p->_value->_valueF32;
        pv.s = p->_value->_valueS32;
        pv.v[0] = p->_value->_valueColor.x;
        pv.v[1] = p->_value->_valueColor.y;
        pv.v[2] = p->_value->_valueColor.z;
        pv.v[3] = p->_value->_valueColor.w;
        pv.text = p->_value->_valueString.c_str();
        v.parameters.push_back(std::move(pv));
    }
    return v;
}

// The declaration comes from the caller and is stored as passed, null included; it is not looked
// up from the record.
BatchRecordValues batchValues(const topaz::Batch& record, const VertexDeclarationRecordValues* declaration)
{
    BatchRecordValues v;
    names(v, record);
    v.primitiveType = record._primitiveType;
    v.indexStart = record._indexStart;
    v.indexNumber = record._indexNumber;
    v.startNumber = record._startNumber;
    v.endNumber = record._endNumber;
    v.vertexNumber = record._vertexNumber;
    v.firstVertexDeclaration = declaration;
    return v;
}

} // namespace jasper::resource
