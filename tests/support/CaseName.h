#pragma once

#include <string>

/** Names each row of a parameterised test after its `name` field. */
struct CaseName
{
    template <typename ParamInfo>
    std::string operator() (const ParamInfo& row) const
    {
        return row.param.name;
    }
};
