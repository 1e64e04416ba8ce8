#pragma once

// The numeric constants of the classic data layer, under their own names, so
// that values the program stores or passes (cursor location 3, isolation
// level 256, field type 7) read as they always did.
namespace ado {

enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };

enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };

enum CursorTypeEnum {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

constexpr long adCmdUnspecified = -1;
constexpr long adCmdText = 1;
constexpr long adCmdTable = 2;
constexpr long adExecuteNoRecords = 0x80;

enum IsolationLevelEnum {
    adXactUnspecified = -1,
    adXactBrowse = 256,
    adXactReadUncommitted = 256,
    adXactCursorStability = 4096,
    adXactReadCommitted = 4096,
    adXactRepeatableRead = 65536,
    adXactSerializable = 1048576,
};

enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

enum DataTypeEnum {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adBigInt = 20,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum SchemaEnum { adSchemaColumns = 4, adSchemaTables = 20 };

} // namespace ado
