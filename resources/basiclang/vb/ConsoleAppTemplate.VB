Module {{ModuleName}}

    Sub Main()

    End Sub

End Module
